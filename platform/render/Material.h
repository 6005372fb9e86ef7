#pragma once
// How a surface is drawn: a shader by name and its properties by name ("_MainTex",
// "_Color", "_fade"...). Renderers hold materials by std::shared_ptr so several can share
// one; copying a material makes an independent instance (Renderer::material() does so).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Texture2D.h"

namespace quarry {

class Material {
public:
    /// The property the main texture, its offset and scale live under.
    static constexpr const char* kMainTexture = "_MainTex";
    /// The property the main colour lives under.
    static constexpr const char* kMainColor = "_Color";

    explicit Material(std::string shaderName = "Standard");

    std::string name;
    std::string shader;

    // Main texture and colour (shorthands for the properties above).
    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color c) { SetColor(kMainColor, c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kMainTexture, std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(kMainTexture, o); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale(kMainTexture, s); }

    // Properties by name. Reading an absent property gives the default shown.
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    /// None when absent.
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    /// (0, 0) when absent.
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    /// (1, 1) when absent.
    Vector2 GetTextureScale(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    /// 0 when absent.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    /// White when absent.
    Color GetColor(std::string_view property) const;
    /// True when any kind of value is stored under `property`.
    bool HasProperty(std::string_view property) const;

    /// Raw tables, for the renderer.
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

private:
    TextureSlot& slot(std::string_view property);

    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace quarry
