#include "tools/themecore/GifEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace themecore {

namespace {

// The median cut runs over a histogram of this many bits a channel; each palette entry is the
// mean of the exact colours in its box.
constexpr int kCutBits = 6;
constexpr int kCutBins = 1 << (3 * kCutBits);
// Slots of the table that finds a frame's exact colours: four per colour a palette can hold.
constexpr std::size_t kColourSlots = 4 * GifEncoder::kPaletteSize;
constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr int kLzwMinCodeSize = 8;
constexpr int kLzwMaxCodes = 4096;
constexpr std::size_t kSubBlock = 255;
constexpr int kTransparentIndex = GifEncoder::kPaletteSize - 1;
// Floyd-Steinberg: the share of a pixel's error for the next pixel, and for the three below.
constexpr float kErrorRight = 7.0f / 16, kErrorBelowLeft = 3.0f / 16, kErrorBelow = 5.0f / 16,
                kErrorBelowRight = 1.0f / 16;

uint32_t rgbOf(const uint8_t* p) {
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}
int binOf(int r, int g, int b) {
    constexpr int kDrop = 8 - kCutBits;
    return ((r >> kDrop) << (2 * kCutBits)) | ((g >> kDrop) << kCutBits) | (b >> kDrop);
}
bool written(const std::vector<uint8_t>* mask, std::size_t i) {
    return !mask || (*mask)[i];
}

// The written pixels' colours as the palette and each one's index, when there are at most
// limit of them; false (and nothing promised) when there are more.
bool exactColours(const uint8_t* rgba, std::size_t pixelCount, const std::vector<uint8_t>* mask, int limit,
                  GifEncoder::Palette& palette, std::vector<uint8_t>& indices, int& used) {
    std::array<uint32_t, kColourSlots> keys;
    std::array<uint8_t, kColourSlots> slots{};
    keys.fill(kNoColour);
    used = 0;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        if (!written(mask, i)) continue;
        const uint32_t key = rgbOf(rgba + 4 * i);
        std::size_t h = (key * 2654435761u) % kColourSlots;
        while (keys[h] != kNoColour && keys[h] != key) h = (h + 1) % kColourSlots;
        if (keys[h] == kNoColour) {
            if (used == limit) return false;
            keys[h] = key;
            slots[h] = static_cast<uint8_t>(used);
            palette[static_cast<std::size_t>(used)] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
            ++used;
        }
        indices[i] = slots[h];
    }
    return true;
}

// What the median cut divides: a colour (or a histogram bin of them, then at its lowest
// colour) with how many written pixels have it and the sums of their exact channels.
struct Cell {
    uint8_t rgb[3];
    uint32_t count = 0;
    uint64_t sum[3] = {0, 0, 0};
    uint8_t box = 0;
};

struct Box {
    std::size_t begin, end;  // range in the list of cells
    int longest;             // channel with the widest range
    int range;
};

Box measure(const std::vector<Cell>& cells, std::size_t begin, std::size_t end) {
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min<int>(low[c], cells[i].rgb[c]);
            high[c] = std::max<int>(high[c], cells[i].rgb[c]);
        }
    }
    Box box{begin, end, 0, high[0] - low[0]};
    for (int c = 1; c < 3; ++c) {
        if (high[c] - low[c] > box.range) {
            box.range = high[c] - low[c];
            box.longest = c;
        }
    }
    return box;
}

// Splits the box with the widest range at its median pixel until there are limit boxes (or
// every box is one cell); each cell learns its box, each box's entry is the mean of its
// pixels. Returns the number of entries.
int medianCut(std::vector<Cell>& cells, int limit, GifEncoder::Palette& palette) {
    std::vector<Box> boxes{measure(cells, 0, cells.size())};
    while (boxes.size() < static_cast<std::size_t>(limit)) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.range < b.range; });
        if (widest->range == 0) break;
        const Box box = *widest;
        std::sort(cells.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  cells.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [&](const Cell& a, const Cell& b) { return a.rgb[box.longest] < b.rgb[box.longest]; });
        uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += cells[i].count;
        uint64_t seen = 0;
        std::size_t split = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += cells[i].count;
            split = i + 1;
            if (seen * 2 >= total) break;
        }
        *widest = measure(cells, box.begin, split);
        boxes.push_back(measure(cells, split, box.end));
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        uint64_t sum[3] = {0, 0, 0}, weight = 0;
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += cells[i].sum[c];
            weight += cells[i].count;
            cells[i].box = static_cast<uint8_t>(b);
        }
        for (int c = 0; c < 3; ++c) palette[b][c] = static_cast<uint8_t>((sum[c] + weight / 2) / weight);
    }
    return static_cast<int>(boxes.size());
}

// The palette entry nearest to a colour (squared distance).
int nearest(const GifEncoder::Palette& palette, int used, int r, int g, int b) {
    int best = 0, bestDistance = 1 << 30;
    for (int k = 0; k < used; ++k) {
        const int dr = palette[k][0] - r, dg = palette[k][1] - g, db = palette[k][2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}

void put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

}  // namespace

int GifEncoder::quantize(const uint8_t* rgba, std::size_t pixelCount, Palette& palette,
                         std::vector<uint8_t>& indices, int maxColours, const std::vector<uint8_t>* mask,
                         int ditherWidth) {
    const int limit = std::clamp(maxColours, 1, kPaletteSize);
    palette = {};
    indices.assign(pixelCount, 0);
    int used = 0;
    if (exactColours(rgba, pixelCount, mask, limit, palette, indices, used)) return used;

    // More colours than the palette holds: a median cut of a histogram of them, or of the exact
    // colours when the histogram has fewer bins than the palette has entries (a few hundred close
    // colours; then at most 64 of them share a bin, and there are few).
    std::vector<uint32_t> counts(kCutBins, 0);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        if (!written(mask, i)) continue;
        const uint8_t* p = rgba + 4 * i;
        ++counts[static_cast<std::size_t>(binOf(p[0], p[1], p[2]))];
    }
    const auto occupied = static_cast<std::size_t>(
        std::count_if(counts.begin(), counts.end(), [](uint32_t n) { return n > 0; }));
    const bool exact = occupied < static_cast<std::size_t>(limit);
    std::vector<Cell> cells;
    std::unordered_map<uint32_t, std::size_t> cellOfColour;
    std::vector<int32_t> cellOfBin(exact ? 0 : kCutBins, -1);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        if (!written(mask, i)) continue;
        const uint8_t* p = rgba + 4 * i;
        std::size_t at = 0;
        if (exact) {
            const auto [it, added] = cellOfColour.try_emplace(rgbOf(p), cells.size());
            if (added) cells.push_back(Cell{{p[0], p[1], p[2]}});
            at = it->second;
        } else {
            int32_t& slot = cellOfBin[static_cast<std::size_t>(binOf(p[0], p[1], p[2]))];
            if (slot < 0) {
                slot = static_cast<int32_t>(cells.size());
                constexpr int kDrop = 8 - kCutBits;
                cells.push_back(Cell{{static_cast<uint8_t>(p[0] >> kDrop << kDrop),
                                      static_cast<uint8_t>(p[1] >> kDrop << kDrop),
                                      static_cast<uint8_t>(p[2] >> kDrop << kDrop)}});
            }
            at = static_cast<std::size_t>(slot);
        }
        ++cells[at].count;
        for (int c = 0; c < 3; ++c) cells[at].sum[c] += p[c];
    }
    used = medianCut(cells, limit, palette);
    std::vector<uint8_t> boxOfBin(exact ? 0 : kCutBins, 0);
    std::unordered_map<uint32_t, uint8_t> boxOfColour;
    for (const Cell& cell : cells) {
        if (exact)
            boxOfColour[rgbOf(cell.rgb)] = cell.box;
        else
            boxOfBin[static_cast<std::size_t>(binOf(cell.rgb[0], cell.rgb[1], cell.rgb[2]))] = cell.box;
    }
    const auto boxOf = [&](const uint8_t* p) {
        return exact ? boxOfColour[rgbOf(p)] : boxOfBin[static_cast<std::size_t>(binOf(p[0], p[1], p[2]))];
    };

    if (ditherWidth <= 0) {
        for (std::size_t i = 0; i < pixelCount; ++i) {
            if (!written(mask, i)) continue;
            indices[i] = boxOf(rgba + 4 * i);
        }
        return used;
    }
    // Error diffusion: each written pixel takes the entry nearest to its colour plus the error
    // its neighbours passed on (looked up once per bin), and passes its own error on to the
    // written neighbours to its right and below.
    const auto width = static_cast<std::size_t>(ditherWidth);
    std::vector<int16_t> nearestOfBin(kCutBins, -1);
    std::vector<float> errors(3 * (width + 2), 0.0f), below(3 * (width + 2), 0.0f);
    for (std::size_t row = 0; row * width < pixelCount; ++row) {
        std::fill(below.begin(), below.end(), 0.0f);
        for (std::size_t x = 0; x < width && row * width + x < pixelCount; ++x) {
            const std::size_t i = row * width + x;
            if (!written(mask, i)) continue;
            int wanted[3];
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(
                    static_cast<int>(std::lround(rgba[4 * i + c] + errors[3 * (x + 1) + c])), 0, 255);
            const auto bin = static_cast<std::size_t>(binOf(wanted[0], wanted[1], wanted[2]));
            if (nearestOfBin[bin] < 0)
                nearestOfBin[bin] =
                    static_cast<int16_t>(nearest(palette, used, wanted[0], wanted[1], wanted[2]));
            const int k = nearestOfBin[bin];
            indices[i] = static_cast<uint8_t>(k);
            const bool right = x + 1 < width && i + 1 < pixelCount && written(mask, i + 1);
            for (int c = 0; c < 3; ++c) {
                const float error = static_cast<float>(wanted[c] - palette[static_cast<std::size_t>(k)][c]);
                if (right) errors[3 * (x + 2) + c] += error * kErrorRight;
                below[3 * x + c] += error * kErrorBelowLeft;
                below[3 * (x + 1) + c] += error * kErrorBelow;
                below[3 * (x + 2) + c] += error * kErrorBelowRight;
            }
        }
        // What reaches a pixel below that is not written is dropped there.
        if (mask) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::size_t i = (row + 1) * width + x;
                if (i >= pixelCount || !(*mask)[i])
                    for (int c = 0; c < 3; ++c) below[3 * (x + 1) + c] = 0;
            }
        }
        errors.swap(below);
    }
    return used;
}

// LZW as GIF uses it: prefix is the code of the longest known run so far. While run plus next
// index is in the table the run grows; otherwise its code is emitted, the longer run gets a new
// code, and a new run starts at the current index.
std::vector<uint8_t> GifEncoder::compress(const std::vector<uint8_t>& indices) {
    const int clear = 1 << kLzwMinCodeSize, end = clear + 1;
    // Open-addressed table from (prefix code, next index) to code; cleared with the dictionary.
    constexpr std::size_t kTableSize = 1 << 14;
    // At most 3838 entries, codes 258 to 4095, ever share the 16384 slots, so a probe always meets
    // a free slot and ends.
    std::vector<int32_t> keys(kTableSize), codes(kTableSize);
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int bitCount = 0, codeSize = kLzwMinCodeSize + 1, nextCode = end + 1;
    // Codes are packed from the lowest bit up. At most 7 bits wait between calls and a code adds
    // at most 12, so 32 bits are enough.
    auto emit = [&](int code) {
        bits |= static_cast<uint32_t>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.push_back(static_cast<uint8_t>(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    auto reset = [&] {
        std::fill(keys.begin(), keys.end(), -1);
        codeSize = kLzwMinCodeSize + 1;
        nextCode = end + 1;
    };
    reset();
    emit(clear);
    if (indices.empty()) {
        emit(end);
        if (bitCount) out.push_back(static_cast<uint8_t>(bits & 0xff));
        return out;
    }
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        // A prefix is below 4096, so the key is never negative and -1 can mark a free slot.
        const int32_t k = (prefix << 8) | indices[i];
        std::size_t h = (static_cast<uint32_t>(k) * 2654435761u) & (kTableSize - 1);
        while (keys[h] != -1 && keys[h] != k) h = (h + 1) & (kTableSize - 1);
        if (keys[h] == k) {
            prefix = codes[h];
            continue;
        }
        emit(prefix);
        // New codes are handed out in order. Adding 512 widens codes from 9 to 10 bits, 1024 to 11
        // and 2048 to 12, where the width stays until the reset.
        if (nextCode < kLzwMaxCodes) {
            keys[h] = k;
            codes[h] = nextCode;
            // The decoder widens its codes one entry later than we add them.
            if (nextCode == (1 << codeSize) && codeSize < 12) ++codeSize;
            ++nextCode;
        } else {
            // The clear code goes out before reset(), since the decoder still reads at the old
            // width until it has seen it.
            emit(clear);
            reset();
        }
        prefix = indices[i];
    }
    emit(prefix);
    emit(end);
    if (bitCount) out.push_back(static_cast<uint8_t>(bits & 0xff));
    return out;
}

bool GifEncoder::open(const std::string& path, int width, int height, std::string& why) {
    width_ = width;
    height_ = height;
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        why = "frame size beyond what a GIF holds";
        return false;
    }
    // An empty previous_ marks the first frame, so an encoder opened again starts with a full
    // picture.
    previous_.clear();
    if (!file_.open(path, why)) return false;
    std::vector<uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
    put16(head, width);
    put16(head, height);
    head.insert(head.end(), {0x00, 0x00, 0x00});  // no global palette; each frame has its own
    // Loop forever.
    const uint8_t loop[] = {0x21, 0xff, 0x0b, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                            'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    head.insert(head.end(), std::begin(loop), std::end(loop));
    ok_ = file_.write(head.data(), head.size());
    if (!ok_) why = "cannot write the file";
    return ok_;
}

bool GifEncoder::addFrame(const uint8_t* rgba, int delayCentiseconds, std::string& why) {
    if (!ok_) {
        why = "the file is not open";
        return false;
    }
    const std::size_t pixelCount = static_cast<std::size_t>(width_) * height_;
    Palette palette;
    std::vector<uint8_t> indices;
    const bool delta = !previous_.empty();
    // After the first frame only the changed pixels are written; the last entry stands for "as
    // before".
    std::vector<uint8_t> changed;
    if (delta) {
        changed.resize(pixelCount);
        for (std::size_t i = 0; i < pixelCount; ++i)
            changed[i] = std::memcmp(rgba + 4 * i, previous_.data() + 4 * i, 3) != 0;
    }
    quantize(rgba, pixelCount, palette, indices, delta ? kTransparentIndex : kPaletteSize,
             delta ? &changed : nullptr, dither_ ? width_ : 0);
    if (delta) {
        for (std::size_t i = 0; i < pixelCount; ++i)
            if (!changed[i]) indices[i] = static_cast<uint8_t>(kTransparentIndex);
    }
    previous_.assign(rgba, rgba + 4 * pixelCount);
    // Disposal 1 keeps the frame under the next; bit 0 marks the transparent entry.
    std::vector<uint8_t> block = {0x21, 0xf9, 0x04, static_cast<uint8_t>(delta ? 0x05 : 0x04)};
    put16(block, std::clamp(delayCentiseconds, 0, 65535));
    block.insert(block.end(), {static_cast<uint8_t>(delta ? kTransparentIndex : 0), 0x00});
    block.push_back(0x2c);
    put16(block, 0);
    put16(block, 0);
    put16(block, width_);
    put16(block, height_);
    block.push_back(0x87);  // local palette of 2^(7+1) entries
    for (const auto& colour : palette) block.insert(block.end(), colour.begin(), colour.end());
    block.push_back(kLzwMinCodeSize);
    const std::vector<uint8_t> data = compress(indices);
    for (std::size_t at = 0; at < data.size(); at += kSubBlock) {
        const std::size_t n = std::min(kSubBlock, data.size() - at);
        block.push_back(static_cast<uint8_t>(n));
        block.insert(block.end(), data.begin() + at, data.begin() + at + n);
    }
    block.push_back(0x00);
    ok_ = file_.write(block.data(), block.size());
    if (!ok_) why = "cannot write the file";
    return ok_;
}

bool GifEncoder::finish(std::string& why) {
    const uint8_t trailer = 0x3b;
    if (!ok_ || !file_.write(&trailer, 1)) {
        why = "cannot write the file";
        return false;
    }
    // Cleared before the commit, so no frame can follow the trailer.
    ok_ = false;
    return file_.commit(why);
}

}  // namespace themecore
