#pragma once
// Calls by name. Each component class declares a small table of the operations that
// may be reached by name: named messages, delayed calls, animation events and UI
// bindings all go through it.
//
//   static void DeclareOperations(Operations<GameManager>& ops) {
//       ops.add("ActivateLevel", &GameManager::ActivateLevel);
//   }
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarry {

class Component;

/// The optional single argument of a call by name.
using Arg = std::variant<std::monostate, int, float, std::string, bool>;

std::string DescribeArg(const Arg& arg);

struct Operation {
    std::string name;
    /// Calls the operation; returns false (and says why in `error`) when the argument does not fit.
    std::function<bool(Component&, const Arg&, std::string& error)> call;
};

class OperationTable {
public:
    const Operation* find(std::string_view name) const {
        for (const Operation& op : ops_)
            if (op.name == name) return &op;
        return nullptr;
    }
    void add(Operation op) { ops_.push_back(std::move(op)); }
    const std::vector<Operation>& all() const { return ops_; }

private:
    std::vector<Operation> ops_;
};

namespace detail {
bool ArgToInt(const Arg& a, int& out);
bool ArgToFloat(const Arg& a, float& out);
bool ArgToBool(const Arg& a, bool& out);
bool ArgToString(const Arg& a, std::string& out);
}  // namespace detail

/// Typed builder for the table of component class T.
template <typename T>
class Operations {
public:
    explicit Operations(OperationTable& table) : table_(table) {}

    /// An operation without argument; an argument sent with the call is ignored.
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)()) {
        table_.add({std::move(name), [fn](Component& c, const Arg&, std::string&) {
                        (static_cast<T&>(c).*fn)();
                        return true;
                    }});
    }
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)(int)) {
        addOne<int>(std::move(name), fn, detail::ArgToInt, "an integer");
    }
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)(float)) {
        addOne<float>(std::move(name), fn, detail::ArgToFloat, "a number");
    }
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)(bool)) {
        addOne<bool>(std::move(name), fn, detail::ArgToBool, "a boolean");
    }
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)(const std::string&)) {
        addOne<std::string>(std::move(name), fn, detail::ArgToString, "a string");
    }
    template <typename U>
        requires std::is_base_of_v<U, T>
    void add(std::string name, void (U::*fn)(std::string)) {
        addOne<std::string>(std::move(name), fn, detail::ArgToString, "a string");
    }

private:
    template <typename V, typename Fn>
    void addOne(std::string name, Fn fn, bool (*convert)(const Arg&, V&), const char* wanted) {
        std::string label = name;
        table_.add({std::move(name), [fn, convert, wanted, label](Component& c, const Arg& a, std::string& error) {
                        V v{};
                        if (!convert(a, v)) {
                            error = label + " needs " + wanted + ", got " + DescribeArg(a);
                            return false;
                        }
                        (static_cast<T&>(c).*fn)(v);
                        return true;
                    }});
    }
    OperationTable& table_;
};

template <typename T>
concept DeclaresOperations = requires(Operations<T>& ops) { T::DeclareOperations(ops); };

/// The operation table of class T, built once.
template <typename T>
const OperationTable& OperationsOf() {
    static const OperationTable table = [] {
        OperationTable t;
        if constexpr (DeclaresOperations<T>) {
            Operations<T> ops(t);
            T::DeclareOperations(ops);
        }
        return t;
    }();
    return table;
}

}  // namespace quarry
