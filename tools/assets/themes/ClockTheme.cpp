// The pictures of themes/minimal-clock: a quiet dial with hour and minute markers, three tapered
// hands (each drawn pointing to three o'clock, as the hands' widget turns them), a centre cap,
// the digits of the time and a slim battery gauge, on a dark background lit softly from behind
// the dial.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWidth = 1080, kHeight = 1920;
// Where the dial's centre stands on the screen (the composite's origin).
constexpr float kDialX = 540, kDialY = 690;

const Rgba kIvory = hex(0xf1ece2);
const Rgba kSteel = hex(0x9a978f);
const Rgba kAccent = hex(0xff7a3d);

bool night(Canvas& canvas) {
    verticalRamp(canvas, Ramp{{0, hex(0x15171d)}, {0.55f, hex(0x101116)}, {1, hex(0x0b0c10)}},
                 Area{0, 0, kWidth, kHeight});
    // A warm light behind the dial, and a cooler one low down where the digits stand.
    softLight(canvas, kDialX, kDialY, 620, hex(0x4a3a2e, 0.55f));
    softLight(canvas, kDialX, 1250, 420, hex(0x23303f, 0.4f));
    return true;
}

constexpr float kFace = 800, kFaceCentre = kFace / 2;

bool face(Canvas& canvas) {
    constexpr float c = kFaceCentre;
    // The dial: a dark glass disc with a soft rim of light, inside a brushed bezel.
    Path dial;
    dial.ellipse(c, c, 378, 378);
    canvas.shadow(dial, 22, hex(0x000000, 0.55f), 0, 10);
    canvas.fill(dial, [=](float x, float y) {
        const float d = std::hypot(x - c, y - c) / 378;
        return withAlpha(mix(hex(0x20222a), hex(0x0f1015), smoothstep(0.2f, 1.0f, d)), 0.96f);
    });
    canvas.fill(
        ring(c, c, 384, 5),
        [=](float x, float y) {
            const float light = clamp01(0.5f - 0.5f * ((x - c) + (y - c)) / 384);
            return mix(hex(0x4b4a47), hex(0xd8d4cc), light);
        },
        around(c, c, 392, 392));
    canvas.fill(ring(c, c, 250, 0.6f), solid(withAlpha(kSteel, 0.35f)), around(c, c, 252, 252));
    // Sixty minute ticks, twelve hour bars (doubled at twelve).
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 6 * kPi / 180;
        const float sx = std::sin(a), sy = -std::cos(a);
        if (i % 5 == 0) {
            const float inner = 300, outer = 362;
            auto bar = [&](float shift) {
                const float ox = shift * std::cos(a), oy = shift * std::sin(a);
                canvas.fill(
                    segment(c + inner * sx + ox, c + inner * sy + oy, c + outer * sx + ox,
                            c + outer * sy + oy, 4.2f),
                    [&](float, float) { return kIvory; }, around(c, c, 370, 370));
            };
            if (i == 0) {
                bar(-9);
                bar(9);
            } else {
                bar(0);
            }
        } else {
            canvas.fill(segment(c + 346 * sx, c + 346 * sy, c + 362 * sx, c + 362 * sy, 1.1f), solid(kSteel),
                        around(c, c, 366, 366));
        }
    }
    return true;
}

// A tapered hand pointing right from its pivot: the tail behind the pivot, the blade to the tip,
// lit along its upper half; a soft shadow all round (the hand turns, so it has no direction).
void blade(Canvas& canvas, float pivot, float tail, float length, float width, const Rgba& light,
           const Rgba& dark) {
    const float cy = static_cast<float>(canvas.height()) / 2;
    Path hand;
    hand.moveTo(pivot - tail, cy - width * 0.32f)
        .lineTo(pivot, cy - width * 0.5f)
        .lineTo(pivot + length - width * 0.4f, cy - width * 0.16f)
        .quadTo(pivot + length, cy, pivot + length - width * 0.4f, cy + width * 0.16f)
        .lineTo(pivot, cy + width * 0.5f)
        .lineTo(pivot - tail, cy + width * 0.32f)
        .close();
    canvas.shadow(hand, 6, hex(0x000000, 0.6f));
    canvas.fill(hand, [=](float, float y) { return y < cy ? light : dark; });
}

constexpr float kHourWidth = 290, kHourHeight = 56, kHourPivot = 60;
constexpr float kMinuteWidth = 410, kMinuteHeight = 48, kMinutePivot = 66;
constexpr float kSecondWidth = 450, kSecondHeight = 44, kSecondPivot = 96;

bool hourHand(Canvas& canvas) {
    blade(canvas, kHourPivot, 44, 212, 22, kIvory, hex(0xc7c0b3));
    return true;
}

bool minuteHand(Canvas& canvas) {
    blade(canvas, kMinutePivot, 50, 328, 15, kIvory, hex(0xc7c0b3));
    return true;
}

bool secondHand(Canvas& canvas) {
    const float cy = kSecondHeight / 2, p = kSecondPivot;
    Path needle;
    needle.moveTo(p - 80, cy - 1.6f)
        .lineTo(p + 340, cy - 1.1f)
        .lineTo(p + 340, cy + 1.1f)
        .lineTo(p - 80, cy + 1.6f)
        .close();
    Path weight;
    weight.ellipse(p - 62, cy, 11, 11);
    canvas.shadow(needle, 4, hex(0x000000, 0.6f));
    canvas.shadow(weight, 4, hex(0x000000, 0.6f));
    canvas.fill(needle, kAccent);
    canvas.fill(weight, kAccent);
    canvas.fill(circle(p, cy, 9), solid(kAccent), around(p, cy, 10, 10));
    return true;
}

bool cap(Canvas& canvas) {
    constexpr float c = 24;
    canvas.fill(
        circle(c, c, 17),
        [](float x, float y) { return mix(hex(0xf6f2ea), hex(0x8f8a80), clamp01((x + y) / 48)); },
        around(c, c, 18, 18));
    canvas.fill(circle(c, c, 5.5f), solid(kAccent), around(c, c, 6, 6));
    return true;
}

constexpr int kDigitCell = 100, kDigitHeight = 160;

bool digits(Canvas& canvas) {
    const Paint ink = [](float, float y) {
        return mix(hex(0xf6f2ea), hex(0xb9b3a8), smoothstep(20, 140, y));
    };
    return clockDigits(canvas, kDigitCell, 0.72f, 0.92f, ink, 6, hex(0x000000, 0.55f));
}

// The battery gauge: six cells, from empty to full; while charging the widget plays them in turn.
constexpr int kBatteryLevels = 6;
constexpr float kBatteryCell = 150, kBatteryHeight = 64;

bool battery(Canvas& canvas) {
    for (int level = 0; level < kBatteryLevels; ++level) {
        const float x0 = static_cast<float>(level) * kBatteryCell, cy = kBatteryHeight / 2;
        const float left = x0 + 20, right = x0 + 122;
        canvas.fill(subtract(roundedBox((left + right) / 2, cy, (right - left) / 2, 19, 8),
                             roundedBox((left + right) / 2, cy, (right - left) / 2 - 3, 16, 6)),
                    solid(withAlpha(kIvory, 0.85f)), Area{x0, 0, x0 + kBatteryCell, kBatteryHeight});
        canvas.fill(roundedBox(right + 6, cy, 3, 8, 2), solid(withAlpha(kIvory, 0.85f)),
                    Area{x0, 0, x0 + kBatteryCell, kBatteryHeight});
        // Five bars; the last level's in the accent colour when low.
        for (int bar = 0; bar < level; ++bar) {
            const float bx = left + 10 + static_cast<float>(bar) * 18.4f;
            const Rgba colour = level == 1 ? kAccent : withAlpha(kIvory, 0.9f);
            canvas.fill(roundedBox(bx + 7, cy, 7, 11, 2), solid(colour),
                        Area{bx - 1, cy - 13, bx + 16, cy + 13});
        }
    }
    return true;
}

}  // namespace

void addClockThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"minimal-clock/bg/night.png", 1080, 1920, true, night});
    pictures.push_back(
        {"minimal-clock/clock/face.png", static_cast<int>(kFace), static_cast<int>(kFace), false, face});
    pictures.push_back({"minimal-clock/clock/hour.png", static_cast<int>(kHourWidth),
                        static_cast<int>(kHourHeight), false, hourHand});
    pictures.push_back({"minimal-clock/clock/minute.png", static_cast<int>(kMinuteWidth),
                        static_cast<int>(kMinuteHeight), false, minuteHand});
    pictures.push_back({"minimal-clock/clock/second.png", static_cast<int>(kSecondWidth),
                        static_cast<int>(kSecondHeight), false, secondHand});
    pictures.push_back({"minimal-clock/clock/cap.png", 48, 48, false, cap});
    pictures.push_back({"minimal-clock/clock/digits.png", kDigitCell * 11, kDigitHeight, false, digits});
    pictures.push_back({"minimal-clock/clock/battery.png", static_cast<int>(kBatteryCell) * kBatteryLevels,
                        static_cast<int>(kBatteryHeight), false, battery});
}

}  // namespace assets
