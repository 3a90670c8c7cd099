/*
 * Turns the bytes of a PNG file into an RGBA texture with the bottom row first. DecodePng walks
 * the chunks, gathers the compressed data and works out exactly how many bytes it must unpack to.
 * Inflate unpacks it block by block through one shared BitReader and checks the checksum. The rows
 * are then unfiltered in place and written out pixel by pixel, once for a plain picture or in
 * seven passes for an interlaced one. Failures come back as false, a negative code or an empty
 * optional, and must be passed up at once.
 */
#include "platform/image_decode.h"

#include <array>
#include <cstring>

#include "platform/checksum.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- inflate

// Reads a deflate stream least significant bit first. Reading past the end sets bad and gives 0,
// so every loop that reads must check bad before trusting what it built.
struct BitReader {
    std::span<const uint8_t> data;
    size_t pos = 0;
    uint32_t buf = 0;
    int count = 0;
    bool bad = false;

    // Takes a new byte only when the buffer is short, so fewer than 8 bits remain after a
    // successful read. From the byte 0xB5, Bits(3) gives 5 and leaves 22. Bits(0) reads nothing
    // and gives 0.
    int Bits(int n) {
        while (count < n) {
            if (pos >= data.size()) {
                bad = true;
                return 0;
            }
            buf |= uint32_t{data[pos++]} << count;
            count += 8;
        }
        int v = static_cast<int>(buf & ((1u << n) - 1));
        buf >>= n;
        count -= n;
        return v;
    }
    // Drops the bits left in the current byte (stored blocks and the checksum are byte aligned).
    void Align() {
        // The buffer holds less than one byte here, so clearing it loses no whole byte and pos
        // already points at the next one.
        buf = 0;
        count = 0;
    }
};

constexpr int kMaxBits = 15;

// A canonical Huffman code: how many codes have each length, and the symbols in code order.
struct Huffman {
    std::array<int16_t, kMaxBits + 1> count{};
    std::array<int16_t, 288> symbol{};
};

// Returns 0 for a complete code, above 0 for an incomplete one, below 0 for an over-full one.
int Build(Huffman& h, const int16_t* lengths, int n) {
    h.count.fill(0);
    for (int s = 0; s < n; ++s)
        ++h.count[lengths[s]];
    if (h.count[0] == n)
        return 0;  // no codes: complete, and any use of it fails
    // left counts the codes still free at each length: it doubles with each extra bit and falls by
    // the codes used. Lengths 1, 2, 2 go 1, then 0, which is complete; lengths 1, 1, 1 give -1.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= h.count[len];
        if (left < 0)
            return left;
    }
    // offs[len] is where the symbols of that length begin, so symbols end up sorted by length and
    // then by value. Lengths 2, 1, 2 give the order 1, 0, 2.
    std::array<int16_t, kMaxBits + 1> offs{};
    for (int len = 1; len < kMaxBits; ++len)
        offs[len + 1] = static_cast<int16_t>(offs[len] + h.count[len]);
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0)
            h.symbol[offs[lengths[s]]++] = static_cast<int16_t>(s);
    return left;
}

// Reads one bit at a time, because a code arrives with its highest bit first. first is the lowest
// code of the current length and index the place of its symbol. With lengths 1, 2, 2 the bits 1, 1
// miss at length 1, then code 3 minus first 2 plus index 1 picks symbol[2]. Gives -1 when the
// input ends or no code matches.
int Decode(BitReader& in, const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= in.Bits(1);
        if (in.bad)
            return -1;
        int count = h.count[len];
        if (code - count < first)
            return h.symbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes one block's symbols until the end marker 256. Output is checked against maxSize before
// it grows, so a small input cannot unpack without limit.
bool Codes(BitReader& in, std::vector<uint8_t>& out, size_t maxSize, const Huffman& lengths,
           const Huffman& distances) {
    for (;;) {
        int sym = Decode(in, lengths);
        if (sym < 0)
            return false;
        if (sym < 256) {
            if (out.size() >= maxSize)
                return false;
            out.push_back(static_cast<uint8_t>(sym));
            continue;
        }
        if (sym == 256)
            return true;
        sym -= 257;
        // The fixed code can produce 286 and 287, which have no entry in the length tables.
        if (sym >= 29)
            return false;
        // A match length is a base plus extra bits. Symbol 265 becomes index 8, with base 11 and
        // one extra bit, so the length is 11 or 12. Distances work the same way.
        size_t len = kLengthBase[sym] + static_cast<size_t>(in.Bits(kLengthExtra[sym]));
        int dsym = Decode(in, distances);
        if (dsym < 0 || dsym >= 30)
            return false;
        size_t dist = kDistBase[dsym] + static_cast<size_t>(in.Bits(kDistExtra[dsym]));
        // One test of bad covers the extra bits of both the length and the distance. A distance
        // larger than the output so far would reach before its start.
        if (in.bad || dist > out.size() || out.size() + len > maxSize)
            return false;
        // Byte by byte: a copy may overlap what it is writing (a run).
        for (size_t i = 0; i < len; ++i)
            out.push_back(out[out.size() - dist]);
    }
}

bool Stored(BitReader& in, std::vector<uint8_t>& out, size_t maxSize) {
    in.Align();
    if (in.pos + 4 > in.data.size())
        return false;
    const uint8_t* p = in.data.data() + in.pos;
    size_t len = p[0] | (p[1] << 8);
    size_t nlen = p[2] | (p[3] << 8);
    // The length is followed by its complement as a check: a length of 5 is stored as 05 00 FA FF.
    if (len != (~nlen & 0xFFFF))
        return false;
    in.pos += 4;
    if (in.pos + len > in.data.size() || out.size() + len > maxSize)
        return false;
    // p was taken before pos moved past the four length bytes, so the data starts at p + 4.
    out.insert(out.end(), p + 4, p + 4 + len);
    in.pos += len;
    return true;
}

bool Fixed(BitReader& in, std::vector<uint8_t>& out, size_t maxSize) {
    // Built once, on first use, and shared by later calls.
    static const auto codes = [] {
        std::pair<Huffman, Huffman> c;
        int16_t lengths[288];
        for (int s = 0; s < 288; ++s)
            lengths[s] = static_cast<int16_t>(s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
        Build(c.first, lengths, 288);
        for (int s = 0; s < 30; ++s)
            lengths[s] = 5;
        // The result is ignored on purpose: 30 of the 32 five-bit codes are used, so this code is
        // incomplete, and the two spare ones make Decode return -1.
        Build(c.second, lengths, 30);
        return c;
    }();
    return Codes(in, out, maxSize, codes.first, codes.second);
}

bool Dynamic(BitReader& in, std::vector<uint8_t>& out, size_t maxSize) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    // These three reads must stay in this order. They give 257 to 288 lengths, 1 to 32 distances
    // and 4 to 19 code lengths; the test below refuses counts beyond the tables.
    int nlen = in.Bits(5) + 257;
    int ndist = in.Bits(5) + 1;
    int ncode = in.Bits(4) + 4;
    if (in.bad || nlen > 286 || ndist > 30)
        return false;
    // Holds the literal and distance lengths as one list. It first serves for the 19 code lengths,
    // where those not sent stay 0; the loop below then overwrites them, since it fills at least
    // 258 entries.
    int16_t lengths[286 + 30] = {};
    for (int i = 0; i < ncode; ++i)
        lengths[kOrder[i]] = static_cast<int16_t>(in.Bits(3));
    Huffman lencode, distcode;
    // An all-zero set also passes here, but then the first Decode fails.
    if (in.bad || Build(lencode, lengths, 19) != 0)
        return false;
    for (int i = 0; i < nlen + ndist;) {
        int sym = Decode(in, lencode);
        if (sym < 0)
            return false;
        if (sym < 16) {
            lengths[i++] = static_cast<int16_t>(sym);
            continue;
        }
        int16_t value = 0;
        int repeat;
        // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11 to
        // 138 zeros. A run may cross from the literal lengths into the distance lengths.
        if (sym == 16) {
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + in.Bits(2);
        } else if (sym == 17) {
            repeat = 3 + in.Bits(3);
        } else {
            repeat = 11 + in.Bits(7);
        }
        if (in.bad || i + repeat > nlen + ndist)
            return false;
        while (repeat-- > 0)
            lengths[i++] = value;
    }
    if (lengths[256] == 0)
        return false;  // a block must be able to end
    // An incomplete code is only allowed when it holds a single code.
    int err = Build(lencode, lengths, nlen);
    // nlen minus count[0] is the number of symbols that have a code.
    if (err < 0 || (err > 0 && nlen - lencode.count[0] != 1))
        return false;
    // A block without matches may leave all distance lengths 0. Build accepts that, and a match in
    // such a block fails in Decode.
    err = Build(distcode, lengths + nlen, ndist);
    if (err < 0 || (err > 0 && ndist - distcode.count[0] != 1))
        return false;
    return Codes(in, out, maxSize, lencode, distcode);
}

// ---------------------------------------------------------------- PNG

uint32_t BigEndian(const uint8_t* p) {
    // Widened before the shift, since a top byte of 0x80 or more would not fit a signed int.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    int Channels() const {
        switch (colour) {
            case 0:
            case 3:
                return 1;
            case 2:
                return 3;
            case 4:
                return 2;
            default:
                return 4;
        }
    }
    // Takes the width of a pass, not of the picture, and rounds up to whole bytes: 10 pixels of 1
    // bit need 2 bytes.
    size_t RowBytes(uint32_t w) const { return (size_t{w} * Channels() * depth + 7) / 8; }
    // How far back the filters look for the left neighbour. Pixels smaller than a byte use 1;
    // 16-bit truecolour uses 6.
    size_t PixelBytes() const {
        return std::max<size_t>(1, static_cast<size_t>(Channels()) * depth / 8);
    }
};

bool ValidDepth(int colour, int depth) {
    switch (colour) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Picks whichever of left, above and upper left lies nearest to a + b - c, with ties going to a,
// then b. For 10, 20 and 15 the estimate is 15, so c wins.
uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the filters of h rows of rowBytes each, in place; false on an unknown filter.
bool Unfilter(uint8_t* data, size_t rowBytes, uint32_t h, size_t bpp) {
    // Filters refer to bytes already restored, so rows go top to bottom and bytes left to right.
    // The first row has nothing above it and reads zeros, which is why each interlace pass needs
    // its own call.
    const uint8_t* prev = nullptr;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t filter = data[0];
        uint8_t* row = data + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            int a = i >= bpp ? row[i - bpp] : 0;
            int b = prev ? prev[i] : 0;
            int c = prev && i >= bpp ? prev[i - bpp] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    row[i] = static_cast<uint8_t>(row[i] + a);
                    break;
                case 2:
                    row[i] = static_cast<uint8_t>(row[i] + b);
                    break;
                case 3:
                    // The average is taken in int, so 200 and 101 give 150; only the final sum
                    // wraps to a byte.
                    row[i] = static_cast<uint8_t>(row[i] + (a + b) / 2);
                    break;
                case 4:
                    row[i] = static_cast<uint8_t>(row[i] + Paeth(a, b, c));
                    break;
                default:
                    return false;
            }
        }
        prev = row;
        data += rowBytes + 1;
    }
    return true;
}

struct Palette {
    std::vector<std::array<uint8_t, 4>> entries;
    // Colour keys of grey and truecolour pictures (full sample values), or -1.
    int keyGrey = -1;
    // Samples are not negative, so -1 matches no pixel and the picture stays opaque.
    int keyRgb[3] = {-1, -1, -1};
};

// Sample c of pixel x in an unfiltered row, at full depth.
int Sample(const uint8_t* row, uint32_t x, int c, const Header& hd) {
    int channels = hd.Channels();
    if (hd.depth == 8)
        return row[size_t{x} * channels + c];
    if (hd.depth == 16) {
        const uint8_t* p = row + (size_t{x} * channels + c) * 2;
        return (p[0] << 8) | p[1];
    }
    // Depths below 8 occur only with one channel, so c plays no part. The leftmost pixel sits in
    // the highest bits: at depth 2, pixel 5 starts at bit 10, which is byte 1 shifted right by 4.
    size_t bit = size_t{x} * hd.depth;
    int shift = 8 - hd.depth - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1 << hd.depth) - 1);
}

void PutPixel(const uint8_t* row, uint32_t x, const Header& hd, const Palette& pal, uint8_t* rgba) {
    // Spreads small depths over the full range, so at depth 2 the value 2 becomes 170. 16-bit
    // samples keep their high byte.
    auto to8 = [&hd](int v) -> uint8_t {
        if (hd.depth == 16)
            return static_cast<uint8_t>(v >> 8);
        if (hd.depth < 8)
            return static_cast<uint8_t>(v * 255 / ((1 << hd.depth) - 1));
        return static_cast<uint8_t>(v);
    };
    switch (hd.colour) {
        case 0: {
            int g = Sample(row, x, 0, hd);
            rgba[0] = rgba[1] = rgba[2] = to8(g);
            // Compared before the reduction to 8 bits, since different 16-bit greys can share a
            // high byte.
            rgba[3] = g == pal.keyGrey ? 0 : 255;
            break;
        }
        case 2: {
            int r = Sample(row, x, 0, hd), g = Sample(row, x, 1, hd), b = Sample(row, x, 2, hd);
            rgba[0] = to8(r);
            rgba[1] = to8(g);
            rgba[2] = to8(b);
            rgba[3] = r == pal.keyRgb[0] && g == pal.keyRgb[1] && b == pal.keyRgb[2] ? 0 : 255;
            break;
        }
        case 3: {
            // The raw sample is the index; scaling it with to8 would pick the wrong entry.
            size_t i = static_cast<size_t>(Sample(row, x, 0, hd));
            // An index past the palette reads as opaque black rather than failing the picture.
            std::array<uint8_t, 4> e =
                i < pal.entries.size() ? pal.entries[i] : std::array<uint8_t, 4>{0, 0, 0, 255};
            std::memcpy(rgba, e.data(), 4);
            break;
        }
        case 4:
            rgba[0] = rgba[1] = rgba[2] = to8(Sample(row, x, 0, hd));
            rgba[3] = to8(Sample(row, x, 1, hd));
            break;
        default:
            for (int c = 0; c < 4; ++c)
                rgba[c] = to8(Sample(row, x, c, hd));
    }
}

// The first column and row of a pass and its steps across the full picture.
struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};

uint32_t PassSize(uint32_t full, uint32_t start, uint32_t step) {
    // Rounds up: width 5 from column 4 in steps of 8 gives 1 pixel, and width 4 gives none. The
    // test also keeps the unsigned subtraction from wrapping.
    return full > start ? (full - start + step - 1) / step : 0;
}

std::optional<Texture> Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return std::nullopt;
}

}  // namespace

// Expects a zlib wrapper: two header bytes, the blocks and a four-byte checksum, hence the minimum
// of 6. The header must name deflate, be a multiple of 31 and need no preset dictionary. 0x78 0x9C
// passes, as 30876 is 31 times 996.
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> zlib, size_t maxSize) {
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != 8 || (zlib[0] >> 4) > 7 ||
        ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[1] & 0x20) != 0)
        return std::nullopt;
    BitReader in{zlib.subspan(2)};
    std::vector<uint8_t> out;
    // All blocks append to the same output, so a match may reach back into an earlier block.
    for (bool last = false; !last;) {
        last = in.Bits(1) != 0;
        int type = in.Bits(2);
        if (in.bad)
            return std::nullopt;
        bool ok = type == 0   ? Stored(in, out, maxSize)
                  : type == 1 ? Fixed(in, out, maxSize)
                  : type == 2 ? Dynamic(in, out, maxSize)
                              : false;
        if (!ok || in.bad)
            return std::nullopt;
    }
    in.Align();
    // The checksum covers the unpacked bytes and is stored with its highest byte first.
    if (in.pos + 4 > in.data.size() || BigEndian(in.data.data() + in.pos) != Adler32(out))
        return std::nullopt;
    return out;
}

std::optional<Texture> DecodePng(std::span<const uint8_t> file, std::string* error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return Fail(error, "not a PNG file");
    Header hd;
    Palette pal;
    std::vector<uint8_t> idat;
    bool seenHeader = false, ended = false;
    for (size_t at = 8; !ended;) {
        // Each chunk has 12 bytes around its data: length, type and checksum. With those known to
        // be present, the subtraction below cannot wrap, whatever length the file claims.
        if (at + 12 > file.size())
            return Fail(error, "the file ends early");
        uint32_t len = BigEndian(&file[at]);
        if (len > file.size() - at - 12)
            return Fail(error, "the file ends early");
        const uint8_t* type = &file[at + 4];
        const uint8_t* data = type + 4;
        std::string name(reinterpret_cast<const char*>(type), 4);
        // The checksum covers the type and the data but not the length.
        if (BigEndian(data + len) != Crc32({type, len + 4}))
            return Fail(error, "the " + name + " chunk is damaged");
        // Later branches read the colour type and depth, so the header has to come first.
        if (!seenHeader && name != "IHDR")
            return Fail(error, "the header is missing");
        if (name == "IHDR") {
            if (len != 13 || seenHeader)
                return Fail(error, "bad header");
            hd.width = BigEndian(data);
            hd.height = BigEndian(data + 4);
            hd.depth = data[8];
            hd.colour = data[9];
            hd.interlace = data[12];
            if (data[10] != 0 || data[11] != 0 || hd.interlace > 1 ||
                !ValidDepth(hd.colour, hd.depth))
                return Fail(error, "unsupported format");
            // Far beyond any screen; keeps a hostile header from asking for gigabytes.
            if (hd.width == 0 || hd.height == 0 || hd.width > 16384 || hd.height > 16384 ||
                uint64_t{hd.width} * hd.height > (uint64_t{1} << 26))
                return Fail(error, "unsupported size");
            seenHeader = true;
        } else if (name == "PLTE") {
            if (len % 3 != 0 || len / 3 > 256)
                return Fail(error, "bad palette");
            // Entries start opaque. A tRNS chunk sets alpha only for entries already read, and any
            // it does not reach stay opaque.
            pal.entries.clear();
            for (uint32_t i = 0; i < len; i += 3)
                pal.entries.push_back({data[i], data[i + 1], data[i + 2], 255});
        } else if (name == "tRNS") {
            if (hd.colour == 3) {
                for (uint32_t i = 0; i < len && i < pal.entries.size(); ++i)
                    pal.entries[i][3] = data[i];
            } else if (hd.colour == 0 && len >= 2) {
                pal.keyGrey = (data[0] << 8) | data[1];
            } else if (hd.colour == 2 && len >= 6) {
                for (std::size_t c = 0; c < 3; ++c)
                    pal.keyRgb[c] = (data[2 * c] << 8) | data[2 * c + 1];
            }
        } else if (name == "IDAT") {
            // The compressed stream may be split between chunks at any byte, so the pieces are
            // joined before unpacking.
            idat.insert(idat.end(), data, data + len);
        } else if (name == "IEND") {
            ended = true;
        } else if (type[0] & 0x20) {
            // an ancillary chunk: not needed to show the picture
        } else {
            // A capital first letter marks a chunk the picture cannot be shown without, so an
            // unknown one is refused.
            return Fail(error, "unsupported chunk " + name);
        }
        at += 12 + size_t{len};
    }
    if (hd.colour == 3 && pal.entries.empty())
        return Fail(error, "the palette is missing");

    std::span<const Pass> passes =
        hd.interlace ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
    // Each row carries one filter byte, and empty passes add nothing. A plain 3 by 2 picture in
    // 8-bit truecolour needs (9 + 1) * 2 = 20 bytes.
    size_t expected = 0;
    for (const Pass& p : passes) {
        uint32_t pw = PassSize(hd.width, p.x0, p.dx), ph = PassSize(hd.height, p.y0, p.dy);
        if (pw && ph)
            expected += (hd.RowBytes(pw) + 1) * ph;
    }
    auto raw = Inflate(idat, expected);
    // The exact size is what keeps the row pointers below inside the data.
    if (!raw || raw->size() != expected)
        return Fail(error, "the picture data is damaged");

    std::vector<uint8_t> rgba(size_t{hd.width} * hd.height * 4);
    uint8_t* at = raw->data();
    for (const Pass& p : passes) {
        uint32_t pw = PassSize(hd.width, p.x0, p.dx), ph = PassSize(hd.height, p.y0, p.dy);
        // Skips the same passes as the size count above; otherwise at would drift from the data.
        if (!pw || !ph)
            continue;
        size_t rowBytes = hd.RowBytes(pw);
        if (!Unfilter(at, rowBytes, ph, hd.PixelBytes()))
            return Fail(error, "the picture data is damaged");
        for (uint32_t y = 0; y < ph; ++y) {
            const uint8_t* row = at + y * (rowBytes + 1) + 1;
            uint32_t outY = hd.height - 1 - (p.y0 + y * p.dy);  // textures keep the bottom first
            for (uint32_t x = 0; x < pw; ++x) {
                // Spreads the pass over the full picture. In the third pass, x 1 and y 0 land on
                // column 4, row 4 from the top, which in a picture 10 high is row 5 from the
                // bottom.
                uint32_t outX = p.x0 + x * p.dx;
                PutPixel(row, x, hd, pal, &rgba[(size_t{outY} * hd.width + outX) * 4]);
            }
        }
        at += (rowBytes + 1) * ph;
    }
    // Starts at 1 by 1 and takes its real size and pixels from Reset; rgba is given up there and
    // must not be read afterwards.
    Texture texture(1, 1, TextureFormat::RGBA32);
    texture.Reset(static_cast<int>(hd.width), static_cast<int>(hd.height), TextureFormat::RGBA32,
                  std::move(rgba));
    return texture;
}

}  // namespace engine
