// The shortcuts of the transforms every drawn node goes through give the numbers of the full
// products they stand for: exactly where the compiler rounds every product (x86-64), and within
// a few roundings of the terms where it fuses multiplies and adds (arm64).
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

using eng::AffineTransform;
using eng::Mat4;

Mat4 matrix(std::initializer_list<float> values) {
    Mat4 m;
    int i = 0;
    for (float v : values) m.m[i++] = v;
    return m;
}

const AffineTransform kAffines[] = {
    AffineTransform::identity(),
    AffineTransform::translation(540.25f, -960.5f),
    {0.8660254f, -0.5f, 0.5f, 0.8660254f, 17.1f, 3.3f},
    {-1.37f, 0.02f, 0.7f, 2.9f, -0.125f, 1e4f},
    {3e-7f, 1.1f, -2.2f, 7e5f, 1.5f, -2.75f},
};

// The bound of an entry: a few roundings of the entry computed from the magnitudes of its factors.
constexpr float kRoundings = 4 * FLT_EPSILON;

Mat4 magnitudes(Mat4 m) {
    for (float& v : m.m) v = std::fabs(v);
    return m;
}

AffineTransform magnitudes(AffineTransform t) {
    return {std::fabs(t.a), std::fabs(t.b), std::fabs(t.c), std::fabs(t.d), std::fabs(t.tx), std::fabs(t.ty)};
}

TEST(Geometry, AModelViewTimesANodeTransformIsTheFullProduct) {
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    const Mat4 models[] = {
        Mat4::identity(),
        Mat4::fromAffine({c, s, -s, c, 12.5f, -7.25f}),
        Mat4::orthographic(0, 1080, 0, 1920, -1024, 1024),
        Mat4::perspective(60, 0.5625f, 0.1f, 5000) * Mat4::translation(-540, -960, -1662),
        matrix(
            {1.5f, -0.25f, 0.125f, 0.01f, 2.5f, 3.75f, -1, 0.02f, 0.3f, 0.6f, 0.9f, 0.03f, 7, 8, 9, 1.04f}),
    };
    for (std::size_t mi = 0; mi < std::size(models); ++mi)
        for (std::size_t ai = 0; ai < std::size(kAffines); ++ai) {
            const Mat4 full = models[mi] * Mat4::fromAffine(kAffines[ai]);
            const Mat4 quick = models[mi].timesAffine(kAffines[ai]);
            const Mat4 size = magnitudes(models[mi]) * Mat4::fromAffine(magnitudes(kAffines[ai]));
            for (int k = 0; k < 16; ++k)
                EXPECT_NEAR(quick.m[k], full.m[k], kRoundings * size.m[k])
                    << "model " << mi << ", transform " << ai << ", entry " << k;
        }
}

TEST(Geometry, ATranslatedTransformIsTheProductWithTheTranslation) {
    for (std::size_t ai = 0; ai < std::size(kAffines); ++ai)
        for (const auto& [x, y] :
             {std::pair{0.0f, 0.0f}, {-8.0f, -8.0f}, {-140.5f, 95.25f}, {3e5f, -1e-3f}}) {
            const AffineTransform full = kAffines[ai] * AffineTransform::translation(x, y);
            const AffineTransform quick = kAffines[ai].translatedBy(x, y);
            const AffineTransform size =
                magnitudes(kAffines[ai]) * AffineTransform::translation(std::fabs(x), std::fabs(y));
            const float got[] = {quick.a, quick.b, quick.c, quick.d, quick.tx, quick.ty};
            const float want[] = {full.a, full.b, full.c, full.d, full.tx, full.ty};
            const float bound[] = {size.a, size.b, size.c, size.d, size.tx, size.ty};
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(got[k], want[k], kRoundings * bound[k])
                    << "transform " << ai << " by " << x << ", " << y << ", entry " << k;
        }
}

}  // namespace
