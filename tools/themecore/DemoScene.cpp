/*
 * Builds a moving test scene without any picture files: a background, a translucent band, a
 * turning square and six tinted discs circling the centre. createDemoScene() wraps a DemoLayer,
 * whose build() creates the children and schedules update(). All motion follows from the summed
 * time in time_, and both movements take four seconds for a full turn, so the scene repeats after
 * that.
 */
#include "tools/themecore/DemoScene.h"

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace themecore {

namespace {
constexpr int kDiscPixels = 128;
constexpr int kOrbitingDiscs = 6;
constexpr float kOrbitTurnsPerSecond = 0.25f;
constexpr float kSquareDegreesPerSecond = 90;

// A soft white disc, premultiplied: sprites tint it with their colour.
eng::Texture2D* makeDiscTexture() {
    std::vector<uint8_t> pixels(kDiscPixels * kDiscPixels * 4);
    // With 128 pixels the centre is 63.5, between the two middle pixels, which keeps the disc
    // symmetric.
    const float centre = (kDiscPixels - 1) / 2.0f, radius = kDiscPixels / 2.0f;
    for (int y = 0; y < kDiscPixels; ++y) {
        for (int x = 0; x < kDiscPixels; ++x) {
            float d = std::hypot(x - centre, y - centre) / radius;
            // Opaque up to three quarters of the radius, then a linear fall to 0 at the rim: a
            // distance of 0.9 gives alpha 0.4 and the byte 102.
            float alpha = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            auto byte = static_cast<uint8_t>(alpha * 255 + 0.5f);
            uint8_t* p = &pixels[(y * kDiscPixels + x) * 4];
            // White times alpha is alpha itself, so premultiplied colour and alpha are the same
            // byte.
            p[0] = p[1] = p[2] = p[3] = byte;
        }
    }
    eng::Texture2D* texture =
        eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, kDiscPixels,
                                       kDiscPixels, eng::Size{kDiscPixels, kDiscPixels});
    // The pixels may be moved away only here, after createWithData() was given a pointer into
    // them.
    if (texture) texture->keepPixels(std::move(pixels));
    return texture;
}

class DemoLayer : public eng::Layer {
  public:
    static DemoLayer* create(float width, float height) {
        auto* layer = new DemoLayer();
        // build() can fail halfway with children already added. The layer is then deleted
        // directly, since autorelease() has not taken it over yet.
        if (!layer->init() || !layer->build(width, height)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // Sets positions from the total time instead of adding small moves, so ten steps of 0.1 s and
    // one of 1 s end in the same place but for rounding. Disc i leads by i sixths of a turn, 60
    // degrees apart.
    void update(float dt) override {
        time_ += dt;
        for (std::size_t i = 0; i < discs_.size(); ++i) {
            float angle =
                2 * 3.14159265f * (kOrbitTurnsPerSecond * time_ + static_cast<float>(i) / discs_.size());
            discs_[i]->setPosition(centre_ + eng::Vec2{std::cos(angle), std::sin(angle)} * orbit_);
        }
        square_->setRotation(kSquareDegreesPerSecond * time_);
    }

  private:
    // Sizes depend on the shorter side, so the ring fits portrait and landscape frames. At
    // 1080x1920 the orbit radius is 324, the square's side 216 and a disc 129.6 across.
    bool build(float width, float height) {
        setContentSize(eng::Size{width, height});
        centre_ = eng::Vec2{width / 2, height / 2};
        orbit_ = std::min(width, height) * 0.3f;
        addChild(eng::LayerColor::create(eng::Color4B{16, 24, 48, 255}, width, height), -2);
        eng::LayerColor* band =
            eng::LayerColor::create(eng::Color4B{40, 80, 140, 160}, width, height * 0.25f);
        band->setPosition(eng::Vec2{0, height * 0.1f});
        addChild(band, -1);

        float side = std::min(width, height) * 0.2f;
        square_ = eng::LayerColor::create(eng::Color4B{230, 180, 40, 255}, side, side);
        square_->ignoreAnchorPointForPosition(false);
        square_->setAnchorPoint(eng::Vec2{0.5f, 0.5f});
        square_->setPosition(centre_);
        addChild(square_);

        eng::Texture2D* disc = makeDiscTexture();
        if (!disc) return false;
        const eng::Color3B colours[] = {{255, 90, 90},  {255, 200, 80},  {120, 230, 120},
                                        {80, 200, 255}, {150, 120, 255}, {255, 120, 220}};
        float discScale = std::min(width, height) * 0.12f / kDiscPixels;
        for (int i = 0; i < kOrbitingDiscs; ++i) {
            eng::Sprite* sprite = eng::Sprite::createWithTexture(disc);
            if (!sprite) return false;
            sprite->setColor(colours[i % 6]);
            sprite->setScale(discScale);
            addChild(sprite, 1);
            discs_.push_back(sprite);
        }
        // Puts the discs on their orbit before the first frame; without it they would start piled
        // up at their default position. It must come after square_ and discs_ are filled, as
        // update() uses both.
        update(0);
        scheduleUpdate();
        return true;
    }

    std::vector<eng::Sprite*> discs_;  // children, held by the tree
    eng::LayerColor* square_ = nullptr;
    eng::Vec2 centre_;
    float orbit_ = 0;
    float time_ = 0;
};
}  // namespace

eng::Scene* createDemoScene(float width, float height) {
    eng::Scene* scene = eng::Scene::create();
    DemoLayer* layer = DemoLayer::create(width, height);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

}  // namespace themecore
