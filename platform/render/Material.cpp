/*
 * Keeps shader properties by name in three separate tables, for textures, floats and colours.
 * Setters insert or overwrite; getters never insert, so reading an absent name leaves HasProperty
 * false. Lookups take the string_view directly, and a std::string key is built only for a new
 * entry.
 */
#include "platform/render/Material.h"

namespace quarry {

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

// Finds or creates the entry that a texture shares with its offset and scale. The three can be set
// in any order: an offset set first makes a slot with no texture and scale (1, 1), and SetTexture
// later fills in the texture alone.
Material::TextureSlot& Material::slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    slot(property).texture = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) { slot(property).offset = offset; }

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) { slot(property).scale = scale; }

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), value);
    else
        it->second = value;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

// A slot made by SetTextureOffset or SetTextureScale alone counts too, so GetTexture may still
// give null after a true result.
bool Material::HasProperty(std::string_view property) const {
    return textures_.contains(property) || floats_.contains(property) || colors_.contains(property);
}

}  // namespace quarry
