#!/usr/bin/env python3
"""Writes the effect sample themes (themes/night-sky, themes/sparkle-touch): their pictures,
effect files, particle definition files and demo touch scripts, and the frozen copies the
render tests use (tests/fixtures/effects/night-sky, tests/fixtures/effects/sparkle-touch).

Run: tools/assets/draw_effect_themes.py [REPO_ROOT]
Only the standard library is used; the pictures are plain RGBA PNGs with straight alpha. The
render tests place their probes from the numbers here (picture size 270 x 480, the water's
stripes, the colours): change both together.
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 270, 480
# The night sky's water line and stripes (rows from the top).
WATER_TOP = 300
STRIPE_PERIOD, STRIPE_ROWS = 12, 4
SKY_TOP, SKY_BOTTOM = (10, 15, 50), (30, 45, 95)
WATER, STRIPE = (10, 40, 80), (70, 130, 180)
MOON_CENTRE, MOON_RADIUS, MOON = (200, 70), 22, (240, 235, 200)
DUSK_TOP, DUSK_BOTTOM = (40, 10, 60), (120, 40, 90)


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def night_sky(x, y):
    if y >= WATER_TOP:
        return (STRIPE if (y - WATER_TOP) % STRIPE_PERIOD < STRIPE_ROWS else WATER) + (255,)
    if math.hypot(x + 0.5 - MOON_CENTRE[0], y + 0.5 - MOON_CENTRE[1]) <= MOON_RADIUS:
        return MOON + (255,)
    return mix(SKY_TOP, SKY_BOTTOM, y / (WATER_TOP - 1)) + (255,)


def dusk(x, y):
    return mix(DUSK_TOP, DUSK_BOTTOM, y / (HEIGHT - 1)) + (255,)


def soft_dot(size, colour):
    half = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
        return colour + (round(255 * max(0.0, 1.0 - d) ** 1.5),)
    return pixel


def plist(texture, entries):
    body = ""
    for key, value in entries:
        if isinstance(value, int):
            body += "\t<key>%s</key>\n\t<integer>%d</integer>\n" % (key, value)
        else:
            body += "\t<key>%s</key>\n\t<real>%r</real>\n" % (key, float(value))
    body += "\t<key>textureFileName</key>\n\t<string>%s</string>\n" % texture
    return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + body + "</dict>\n</plist>\n"


def colour(prefix, rgba):
    return [(prefix + c, v) for c, v in zip(("Red", "Green", "Blue", "Alpha"), rgba)]


def particle_entries(**settings):
    base = dict(angle=90.0, angleVariance=0.0, duration=-1.0, emitterType=0, maxParticles=60,
                particleLifespan=2.0, particleLifespanVariance=0.0, speed=0.0, speedVariance=0.0,
                sourcePositionVariancex=0.0, sourcePositionVariancey=0.0, gravityx=0.0, gravityy=0.0,
                startParticleSize=8.0, startParticleSizeVariance=0.0, finishParticleSize=2.0,
                finishParticleSizeVariance=0.0, blendFuncSource=770, blendFuncDestination=1,
                rotationStart=0.0, rotationEnd=0.0, rotationStartVariance=0.0, rotationEndVariance=0.0,
                sourcePositionx=0.0, sourcePositiony=0.0, radialAcceleration=0.0, tangentialAcceleration=0.0)
    base.update(settings)
    return sorted(base.items())


STARS_EFF = """<?xml version="1.0" encoding="utf-8"?>
<!-- Stars that fade in and out over the upper sky: a rectangle emitter across the sky, 12 a
     second, each star living 3 to 5 seconds. -->
<eff type="RectangleParticleEmitter" pCenterX="0.5" pCenterY="0.3" pWidth="135" pHeight="140"
     maxRate="80" maxCount="12" minRate="4">
  <particle src="star.png" width="8" height="8"/>
  <initializer>
    <item type="ExpireParticleInitializer" minTime="3" maxTime="5"/>
    <item type="ScaleParticleInitializer" minScale="0.5" maxScale="1"/>
    <item type="VelocityParticleInitializer" minVelocityX="0" maxVelocityX="0" minVelocityY="0" maxVelocityY="0"/>
  </initializer>
  <modify>
    <item type="AlphaParticlemodify" fromAlpha="1" toAlpha="0"/>
    <item type="ColorParticlemodify" fromRed="1" fromGreen="1" fromBlue="0.85" toRed="0.6" toGreen="0.7" toBlue="1"/>
  </modify>
</eff>
"""

EMBERS_EFF = """<?xml version="1.0" encoding="utf-8"?>
<!-- Embers rising from the bottom edge, drifting a little sideways. -->
<eff type="RectangleParticleEmitter" pCenterX="0.5" pCenterY="0.98" pWidth="135" pHeight="4"
     maxRate="60" maxCount="10" minRate="2">
  <particle src="ember.png" width="10" height="10"/>
  <initializer>
    <item type="ExpireParticleInitializer" minTime="2" maxTime="4"/>
    <item type="VelocityParticleInitializer" minVelocityX="-10" maxVelocityX="10" minVelocityY="-60" maxVelocityY="-40"/>
    <item type="AlphaInitializer" minAlpha="0.6" maxAlpha="1"/>
    <item type="ColorParticleInitializer" minRed="1" maxRed="1" minGreen="0.4" maxGreen="0.7" minBlue="0.1" maxBlue="0.2"/>
    <item type="ScaleParticleInitializer" minScale="0.6" maxScale="1"/>
  </initializer>
  <modify>
    <item type="ScaleParticlemodify" fromScale="1" toScale="0.2"/>
  </modify>
</eff>
"""

NIGHT_SKY_LWP = """<?xml version="1.0" encoding="utf-8"?>
<!-- A night sky over water: stars from an effect file, mist from a particle definition file,
     and the water ripple where the finger goes (the ripple surface shows the background). -->
<lwp width="1080" height="1920">
  <bg>
    <image src="bg/sky.png" width="270" height="480" x="0"/>
  </bg>
  <eff>
    <item src="stars"/>
    <item src="mist.plist" x="0.5" y="0.66" scale="1" positionType="Free"/>
  </eff>
  <decorate>
    <sprite src="water" name="water" globalEffect="Ripple"/>
  </decorate>
</lwp>
"""

SPARKLE_LWP = """<?xml version="1.0" encoding="utf-8"?>
<!-- Dusk with rising embers; touching the screen drags a sparkle emitter along the finger. -->
<lwp width="1080" height="1920">
  <bg>
    <image src="bg/dusk.png" width="270" height="480" x="0"/>
  </bg>
  <eff>
    <item src="embers"/>
  </eff>
  <decorate>
    <eff src="sparkle.plist" x="0.5" y="0.5" scale="1" globalEffect="Particle" positionType="Free"/>
  </decorate>
</lwp>
"""

NIGHT_SKY_TOUCH = """# A finger drawn across the water and lifted.
# time(s) action id x    y
0.00      down   0  0.30 0.75
0.10      move   0  0.40 0.76
0.20      move   0  0.50 0.78
0.30      move   0  0.60 0.80
0.40      up     0  0.60 0.80
"""

SPARKLE_TOUCH = """# A finger held down and moved in an arc.
# time(s) action id x    y
0.00      down   0  0.30 0.40
0.25      move   0  0.40 0.35
0.50      move   0  0.50 0.40
0.75      move   0  0.60 0.45
1.50      up     0  0.60 0.45
"""


def night_sky_theme(root):
    png(os.path.join(root, "bg", "sky.png"), WIDTH, HEIGHT, night_sky)
    write(os.path.join(root, "stars", "eff.xml"), STARS_EFF)
    png(os.path.join(root, "stars", "star.png"), 8, 8, soft_dot(8, (255, 255, 255)))
    write(os.path.join(root, "mist.plist"), plist("mist.png", particle_entries(
        maxParticles=40, particleLifespan=4.0, particleLifespanVariance=1.0, speed=6.0, speedVariance=3.0,
        angleVariance=180.0, sourcePositionVariancex=24.0, sourcePositionVariancey=3.0,
        startParticleSize=9.0, finishParticleSize=14.0, startParticleSizeVariance=2.0,
        **dict(colour("startColor", (0.6, 0.75, 0.9, 0.35)) + colour("finishColor", (0.6, 0.75, 0.9, 0.0))
               + colour("startColorVariance", (0, 0, 0, 0)) + colour("finishColorVariance", (0, 0, 0, 0))))))
    png(os.path.join(root, "mist.png"), 16, 16, soft_dot(16, (255, 255, 255)))
    write(os.path.join(root, "lwp.xml"), NIGHT_SKY_LWP)
    write(os.path.join(root, "touch.txt"), NIGHT_SKY_TOUCH)


def sparkle_theme(root):
    png(os.path.join(root, "bg", "dusk.png"), WIDTH, HEIGHT, dusk)
    write(os.path.join(root, "embers", "eff.xml"), EMBERS_EFF)
    png(os.path.join(root, "embers", "ember.png"), 8, 8, soft_dot(8, (255, 255, 255)))
    # Sparks thrown all around the finger, gold fading to white.
    write(os.path.join(root, "sparkle.plist"), plist("sparkle.png", particle_entries(
        maxParticles=120, particleLifespan=0.6, particleLifespanVariance=0.1, speed=60.0, speedVariance=10.0,
        angleVariance=180.0, startParticleSize=3.0, finishParticleSize=0.5, emissionRate=150.0,
        **dict(colour("startColor", (1.0, 0.85, 0.3, 1.0)) + colour("finishColor", (1.0, 1.0, 1.0, 0.0))
               + colour("startColorVariance", (0, 0.1, 0.1, 0)) + colour("finishColorVariance", (0, 0, 0, 0))))))
    png(os.path.join(root, "sparkle.png"), 8, 8, soft_dot(8, (255, 255, 255)))
    write(os.path.join(root, "lwp.xml"), SPARKLE_LWP)
    write(os.path.join(root, "touch.txt"), SPARKLE_TOUCH)


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    for base in ("themes", os.path.join("tests", "fixtures", "effects")):
        night_sky_theme(os.path.join(repo, base, "night-sky"))
        sparkle_theme(os.path.join(repo, base, "sparkle-touch"))


if __name__ == "__main__":
    main()
