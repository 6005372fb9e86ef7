// Meshes built in code, textures, sprites and shared materials.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureShapes.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Every face must wind so that Cross(b - a, c - a) points away from the solid, and every
// normal must be unit length and on the outer side: the GL renderer culls by winding.
TEST(MeshShapes, FacesWindOutwardWithUnitNormals) {
    // Nine samples a side, stored row by row: the sample at (x, z) sits at z * 9 + x, so (2, 1) is
    // entry 11.
    std::vector<float> hill(9 * 9);
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 9; ++x) hill[static_cast<std::size_t>(z * 9 + x)] = std::sin(x * 0.7f) * std::cos(z * 0.5f);
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;  // of the bounds
        // Takes a point on the surface and gives a direction to its outer side. It need not be
        // unit length, since the checks below look at the sign of a dot product.
        std::function<Vector3(Vector3)> outward;
    };
    // Enough for a convex solid with the origin inside: every face's plane then has the origin
    // behind it.
    auto fromCentre = [](Vector3 p) { return p; };
    auto up = [](Vector3) { return Vector3::up(); };
    // Height 2 and radius 0.5 leave an axis from y = -0.5 to 0.5. A side point (0.5, 0.3, 0) gives
    // (0.5, 0, 0), and the top (0, 1, 0) gives (0, 0.5, 0).
    auto capsuleOut = [](Vector3 p) {  // away from the axis segment
        return p - Vector3{0, Mathf::Clamp(p.y, -0.5f, 0.5f), 0};
    };
    const Case cases[] = {
        {"box", MeshShapes::Box({2, 1, 3}), {2, 1, 3}, fromCentre},
        {"sphere", MeshShapes::Sphere(0.5f), {1, 1, 1}, fromCentre},
        {"capsule", MeshShapes::Capsule(0.5f, 2.0f), {1, 2, 1}, capsuleOut},
        {"cylinder", MeshShapes::Cylinder(0.5f, 2.0f), {1, 2, 1}, fromCentre},
        {"cone", MeshShapes::Cone(0.5f, 1.0f), {1, 1, 1}, fromCentre},
        {"plane", MeshShapes::Plane(4, 2, 3), {4, 0, 2}, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh& m = *c.mesh;
        // Without this an empty mesh would pass, as the loops below would have nothing to check.
        ASSERT_GT(m.triangleCount(), 0);
        EXPECT_LT((m.bounds().size() - c.size).magnitude(), 0.02f);
        for (int i = 0; i < m.triangleCount(); ++i) {
            Vector3 a = m.vertices()[m.triangles()[3 * i]], b = m.vertices()[m.triangles()[3 * i + 1]],
                    cc = m.vertices()[m.triangles()[3 * i + 2]];
            Vector3 centroid = (a + b + cc) / 3;
            // Strictly above zero, so a triangle collapsed to a line or point fails too: its cross
            // product is zero.
            ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, cc - a), c.outward(centroid)), 0) << "triangle " << i;
        }
        for (std::size_t i = 0; i < m.normals().size(); ++i) {
            ASSERT_NEAR(m.normals()[i].magnitude(), 1.0f, 1e-4f) << "normal " << i;
            ASSERT_GE(Vector3::Dot(m.normals()[i], c.outward(m.vertices()[i])), -1e-4f) << "normal " << i;
        }
    }
    auto grid = MeshShapes::Heightfield(hill, 9, {8, 2, 8});
    // Nine samples a side make 8 x 8 cells of two triangles each, 128 in all.
    ASSERT_EQ(grid->triangleCount(), 2 * 8 * 8);
    for (int i = 0; i < grid->triangleCount(); ++i) {
        Vector3 a = grid->vertices()[grid->triangles()[3 * i]], b = grid->vertices()[grid->triangles()[3 * i + 1]],
                cc = grid->vertices()[grid->triangles()[3 * i + 2]];
        // The grid is an open surface, not a solid, so outward here means up.
        ASSERT_GT(Vector3::Cross(b - a, cc - a).y, 0) << "triangle " << i << " faces down";
    }
    LogCapture log;
    // 81 samples do not fit a grid of 8 x 8 = 64. The refusal still returns a mesh, one without
    // vertices, so the result can be dereferenced.
    EXPECT_EQ(MeshShapes::Heightfield(hill, 8, {1, 1, 1})->vertexCount(), 0);
    EXPECT_TRUE(log.contains("height grid refused"));
}

TEST(Mesh, RefusesIndicesThatNameNoVertex) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LogCapture log;
    // With three vertices the last valid index is 2. The next two refusals are an index count that
    // is no multiple of three, and one normal for three vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetNormals({{0, 0, 1}}));
    EXPECT_TRUE(m.SetTriangles({0, 2, 1}));
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(m.triangleCount(), 0) << "a triangle left without its vertex is dropped";
    // Three refusals and the dropped triangle log one error each; the accepted call logs none.
    EXPECT_EQ(log.count("error: "), 4);
}

TEST(Texture2D, PixelsWrapOrClampAndBadSizesAreRefused) {
    Texture2D t(4, 2, Color::black());
    t.SetPixel(3, 1, Color::red());
    // Clamping this write would land it on (3, 1) and turn the red pixel green, which the reads
    // below would show.
    t.SetPixel(9, 9, Color::green());  // outside: ignored
    t.wrapMode = TextureWrapMode::Repeat;
    // On a 4 x 2 texture -1 wraps to column 3 and row 1; below, 7 and 3 wrap to the same pixel.
    EXPECT_EQ(t.GetPixel(-1, -1), Color::red());
    EXPECT_EQ(t.GetPixel(7, 3), Color::red());
    t.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(t.GetPixel(100, 100), Color::red());
    EXPECT_EQ(t.GetPixel(-5, 0), Color::black());
    // A NaN channel ends up as 0 and leaves the other three alone.
    t.SetPixel(0, 0, {std::nanf(""), 1, 1, 1});
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 255, 255, 255}));

    LogCapture log;
    Texture2D huge(0, 100000);
    EXPECT_TRUE(huge.empty());
    EXPECT_EQ(huge.GetPixel(0, 0), Color::clear());
    EXPECT_TRUE(log.contains("refused"));
}

TEST(TextureShapes, ScopeMaskIsClearInTheMiddleAndOpaqueOutside) {
    auto mask = TextureShapes::ScopeMask(64);
    EXPECT_EQ(mask->GetPixel32(32, 32).a, 0);
    EXPECT_EQ(mask->GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    auto cross = TextureShapes::Crosshair(32, 2, 6);
    EXPECT_EQ(cross->GetPixel32(16, 16).a, 0) << "the gap at the centre";
    EXPECT_EQ(cross->GetPixel32(16, 2).a, 255) << "the vertical bar";
    EXPECT_EQ(cross->GetPixel32(2, 2).a, 0);

    Sprite cell(cross, {8, 8, 16, 32});
    // The cell asks for rows 8 to 40 of a 32-pixel texture, so its height becomes 24. Divided by
    // 32, that gives the UV height of 0.75 below.
    EXPECT_EQ(cell.rect(), Rect(8, 8, 16, 24)) << "cut to the texture";
    EXPECT_EQ(cell.uvRect(), Rect(0.25f, 0.25f, 0.5f, 0.75f));
}

// Renderers are components and need game objects, hence the engine fixture that the tests above do
// without.
class MaterialTest : public EngineTest {};

TEST_F(MaterialTest, SharedMaterialChangesReachEveryUserButAnInstanceStaysOwn) {
    auto shared = std::make_shared<Material>("Standard");
    shared->name = "Body";
    auto& first = CreateGameObject("a").AddComponent<MeshRenderer>();
    auto& second = CreateGameObject("b").AddComponent<MeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);
    shared->SetColor(Color::red());
    EXPECT_EQ(second.sharedMaterial()->color(), Color::red());

    // A decal scrolling its own texture must not scroll the other renderer's.
    first.material()->SetTextureOffset("_MainTex", {0.3f, 0});
    first.material()->SetTextureOffset("_BumpMap", {0.3f, 0});
    EXPECT_EQ(second.sharedMaterial()->GetTextureOffset("_MainTex"), Vector2(0, 0));
    // Once an instance exists, sharedMaterial() returns it as well, so this renderer no longer
    // follows changes to the shared one.
    EXPECT_EQ(first.material(), first.sharedMaterial()) << "the instance is made once";
    EXPECT_EQ(first.material()->color(), Color::red()) << "copied from the shared one";
    EXPECT_EQ(first.material()->name, "Body (Instance)");

    first.gameObject().AddComponent<MeshFilter>().mesh = MeshShapes::Box({2, 2, 2});
    first.transform().SetPosition({10, 0, 0});
    // Bounds are in world space: the move shifts the centre, and with no scale or rotation set the
    // size stays the box's own.
    EXPECT_EQ(first.bounds().center, Vector3(10, 0, 0));
    EXPECT_EQ(first.bounds().size(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace quarry
