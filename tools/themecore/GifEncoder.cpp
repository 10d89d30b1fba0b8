/*
 * Writes an endlessly looping GIF in which each frame has its own palette. addFrame() reduces the
 * colours with quantize(), packs the indices with compress() and writes the blocks through an
 * AtomicFile that finish() commits. previous_ holds the last frame's source pixels: when it is
 * empty a full frame is written, otherwise only changed pixels get a colour and the rest stay
 * transparent. Call open() first; addFrame() and finish() refuse to work while ok_ is false.
 */
#include "tools/themecore/GifEncoder.h"

#include <algorithm>
#include <cstring>

namespace themecore {

namespace {

constexpr int kChannelBits = 5;
constexpr int kHistogramSize = 1 << (3 * kChannelBits);
constexpr int kLzwMinCodeSize = 8;
constexpr int kLzwMaxCodes = 4096;
constexpr std::size_t kSubBlock = 255;
constexpr int kTransparentIndex = GifEncoder::kPaletteSize - 1;

// Packs the top five bits of red, green and blue into one number below 32768; channel() takes them
// out again. The colour (255, 128, 0) gives 31, 16, 0 and the key 32256. Alpha plays no part.
int key(const uint8_t* p) {
    return ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3);
}
int channel(int colourKey, int c) {
    return (colourKey >> (10 - 5 * c)) & 31;
}

// A group of similar colours that will share one palette entry. Boxes cover the colour list
// without gaps or overlaps, so sorting inside one leaves the others intact.
struct Box {
    std::size_t begin, end;  // range in the list of distinct colours
    int longest;             // channel with the widest range
    int range;
};

// The range must not be empty. On a tie the earlier channel wins, red before green before blue.
Box measure(const std::vector<int>& colours, std::size_t begin, std::size_t end) {
    int low[3] = {31, 31, 31}, high[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel(colours[i], c));
            high[c] = std::max(high[c], channel(colours[i], c));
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

void put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

}  // namespace

// Median cut: counts the pixels per 15-bit colour, splits the list of distinct colours into boxes,
// and gives each box the weighted mean of its colours. Returns the number of entries used, which
// is smaller than maxColours when the picture has fewer distinct colours, and 0 for no pixels.
int GifEncoder::quantize(const uint8_t* rgba, std::size_t pixelCount, Palette& palette,
                         std::vector<uint8_t>& indices, int maxColours) {
    std::vector<uint32_t> counts(kHistogramSize, 0);
    for (std::size_t i = 0; i < pixelCount; ++i) ++counts[key(rgba + 4 * i)];
    std::vector<int> colours;
    for (int k = 0; k < kHistogramSize; ++k) {
        if (counts[k]) colours.push_back(k);
    }
    std::vector<Box> boxes;
    if (!colours.empty()) boxes.push_back(measure(colours, 0, colours.size()));
    // Split the widest box at its median pixel until the palette is full.
    while (boxes.size() < static_cast<std::size_t>(std::clamp(maxColours, 1, kPaletteSize))) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.range < b.range; });
        // Distinct colours differ in some channel, so a range of 0 means a box with a single
        // colour. If even the widest box is like that, nothing can be split further. With no
        // pixels there is no box at all.
        if (widest == boxes.end() || widest->range == 0) break;
        Box box = *widest;
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [&](int a, int b) { return channel(a, box.longest) < channel(b, box.longest); });
        uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += counts[colours[i]];
        uint64_t seen = 0;
        std::size_t split = box.begin + 1;
        // Stops at the colour where half the pixels are reached: counts of 10, 1 and 1 split after
        // the first. The loop bound leaves at least one colour for the second half, so neither box
        // is empty.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += counts[colours[i]];
            split = i + 1;
            if (seen * 2 >= total) break;
        }
        *widest = measure(colours, box.begin, split);
        // Done after the first half is stored, because push_back() may reallocate boxes and
        // invalidate widest. box is a copy, so its end is still the old one here.
        boxes.push_back(measure(colours, split, box.end));
    }
    palette = {};
    std::vector<int16_t> slot(kHistogramSize, -1);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        uint64_t sum[3] = {0, 0, 0}, weight = 0;
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            const uint32_t n = counts[colours[i]];
            // Five bits stand for eight neighbouring values, and the middle one is used: level 0
            // counts as 4 and level 31 as 252. Every listed colour has at least one pixel, so
            // weight cannot be 0 in the division below.
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(channel(colours[i], c) * 8 + 4) * n;
            weight += n;
            slot[colours[i]] = static_cast<int16_t>(b);
        }
        for (int c = 0; c < 3; ++c)
            palette[b][c] = static_cast<uint8_t>(std::min<uint64_t>(255, sum[c] / weight));
    }
    indices.resize(pixelCount);
    // Each pixel's colour was counted above and belongs to a box, so its slot is never -1 here.
    for (std::size_t i = 0; i < pixelCount; ++i) indices[i] = static_cast<uint8_t>(slot[key(rgba + 4 * i)]);
    return static_cast<int>(boxes.size());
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
    if (!delta) {
        quantize(rgba, pixelCount, palette, indices);
    } else {
        // Only the changed pixels share the palette; the last entry stands for "as before".
        std::vector<uint8_t> changed;
        std::vector<std::size_t> where;
        for (std::size_t i = 0; i < pixelCount; ++i) {
            // Compares three bytes because alpha is not stored. The comparison is with the source
            // pixels, not the palette colours shown, so rounding in quantize() does not make a
            // still pixel count as changed.
            if (std::memcmp(rgba + 4 * i, previous_.data() + 4 * i, 3) != 0) {
                changed.insert(changed.end(), rgba + 4 * i, rgba + 4 * i + 4);
                where.push_back(i);
            }
        }
        std::vector<uint8_t> changedIndices;
        // The limit keeps colour indices below kTransparentIndex. If nothing changed, quantize()
        // gets no pixels and the whole frame is transparent, yet it is still written for its
        // delay.
        quantize(changed.data(), where.size(), palette, changedIndices, kTransparentIndex);
        indices.assign(pixelCount, static_cast<uint8_t>(kTransparentIndex));
        for (std::size_t k = 0; k < where.size(); ++k) indices[where[k]] = changedIndices[k];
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
    // GIF data comes in pieces of at most 255 bytes, each behind its length: 600 bytes become 255,
    // 255 and 90. The zero length written after the loop ends the list.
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
