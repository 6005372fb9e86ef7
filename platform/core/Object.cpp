/*
 * Backs the handles and calls by name with their fault reports and argument conversions. Using an
 * empty handle ends the program with a message that names the target type, taken from a cache of
 * readable names. Arguments convert only between the kinds accepted here; a refused one returns
 * false, and the caller words its error from the argument's description.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"

namespace quarry {

void FailEmptyRef(const std::type_info& type) {
    std::fprintf(stderr,
                 "error: use of an empty reference to %s (a scene reference was never set, or its object was "
                 "destroyed)\n",
                 DemangledTypeName(type));
    std::abort();
}

const char* DemangledTypeName(const std::type_info& type) {
    // Names are kept for the life of the program; there are only a few hundred types.
    static std::map<const std::type_info*, std::string> names;
    auto it = names.find(&type);
    if (it != names.end()) return it->second.c_str();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Log lines use the bare class name.
    if (name.find('<') == std::string::npos) {
        // Templates skip this cut because the last "::" may sit inside their arguments:
        // "quarry::Ref<quarry::Deer>" would shrink to "Deer>".
        std::size_t colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
    }
    // Map nodes never move, so pointers handed out earlier stay valid as more names are added.
    return names.emplace(&type, std::move(name)).first->second.c_str();
}

std::string DescribeArg(const Arg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return "no argument"; }
        std::string operator()(int v) const { return "integer " + std::to_string(v); }
        // std::to_string prints six decimals, so 1.5 reads "number 1.500000".
        std::string operator()(float v) const { return "number " + std::to_string(v); }
        std::string operator()(const std::string& v) const { return "string \"" + v + "\""; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(V{}, arg);
}

namespace detail {
// On failure `out` keeps its old value, as in the other converters.
bool ArgToInt(const Arg& a, int& out) {
    if (auto* i = std::get_if<int>(&a)) return out = *i, true;
    // The cast drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return out = static_cast<int>(*f), true;
    if (auto* b = std::get_if<bool>(&a)) return out = *b ? 1 : 0, true;
    return false;
}
bool ArgToFloat(const Arg& a, float& out) {
    if (auto* f = std::get_if<float>(&a)) return out = *f, true;
    if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
    return false;
}
// Numbers with a fraction part type (float) are refused, even 1.0; any non-zero integer is true.
bool ArgToBool(const Arg& a, bool& out) {
    if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
    if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
    return false;
}
bool ArgToString(const Arg& a, std::string& out) {
    if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
    return false;
}
}  // namespace detail

}  // namespace quarry
