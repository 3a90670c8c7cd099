#include "platform/sdl/pixel_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::sdl {

namespace {

// Source pixels are first brought into the target's byte order (blue, green, red, alpha); the
// rows then go four pixels at a time through SSE2 where there is SSE2, one at a time otherwise.

// x / 255 rounded down, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// A source pixel (as read from memory, little-endian) in the target's order.
template <bool kBgra>
inline uint32_t Normal(uint32_t p) {
    if constexpr (kBgra)
        return p;
    else
        return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

template <int kStep>
inline uint32_t LoadOne(const uint8_t* src, int i) {
    uint32_t p;
    std::memcpy(&p, src + static_cast<ptrdiff_t>(kStep) * i * 4, 4);
    return p;
}

inline uint32_t Byte(uint32_t p, int k) {
    return (p >> (8 * k)) & 0xFFu;
}

// One pixel of each kind, for the rows' ends and for machines without SSE2. s is in the
// target's order; mod holds the modulation in that order too (blue, green, red, alpha).
inline uint32_t CopyOne(uint32_t s) {
    return s & 0x00FFFFFFu;
}

// Straight alpha without modulation, as SDL's per-pixel alpha blit: d + (s - d) * a / 256
// rounded down, which is (s * a + d * (256 - a)) / 256; an opaque pixel is the source itself.
inline uint32_t BlendOne(uint32_t s, uint32_t d) {
    uint32_t a = Byte(s, 3);
    a += (a + 1) >> 8;  // 255 counts as 256
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= ((Byte(s, k) * a + Byte(d, k) * (256 - a)) >> 8) << (8 * k);
    return out;
}

// Colour and alpha modulation and the blend in one pass, each step rounded down as SDL's own
// modulated blits do: s = s * m / 255, a = a * ma / 255, d = s * a / 255 + d * (255 - a) / 255.
inline uint32_t ModulatedOne(uint32_t s, uint32_t d, const uint32_t mod[4]) {
    uint32_t a = Div255(Byte(s, 3) * mod[3]);
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t c = Div255(Div255(Byte(s, k) * mod[k]) * a);
        out |= (c + Div255((255 - a) * Byte(d, k))) << (8 * k);
    }
    return out;
}

enum class Kind { Copy, Blend, Modulated };

#if defined(__SSE2__)
// Four source pixels from i on (kStep -1: the four before, read backwards), in target order.
template <bool kBgra, int kStep>
inline __m128i LoadFour(const uint8_t* src, int i) {
    __m128i v;
    if constexpr (kStep > 0) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<ptrdiff_t>(i) * 4));
    } else {
        v = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(src - static_cast<ptrdiff_t>(i + 3) * 4));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    }
    if constexpr (!kBgra) {
        const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
        const __m128i low = _mm_set1_epi32(0xFF);
        v = _mm_or_si128(_mm_and_si128(v, ga),
                         _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                      _mm_slli_epi32(_mm_and_si128(v, low), 16)));
    }
    return v;
}

// x / 255 rounded down in each 16-bit lane: x * 0x8081 / 2^23, exact for every 16-bit x.
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

inline __m128i Alphas(__m128i x) {  // each pixel's alpha lane in all four of its lanes
    x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes.
inline __m128i BlendTwo(__m128i s, __m128i d) {
    __m128i a = Alphas(s);
    a = _mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(a, _mm_set1_epi16(1)), 8));
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)), 8);
}

inline __m128i ModulatedTwo(__m128i s, __m128i d, __m128i mod) {
    s = Div255x8(_mm_mullo_epi16(s, mod));
    __m128i a = Alphas(s);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(Div255x8(_mm_mullo_epi16(s, a)), Div255x8(_mm_mullo_epi16(d, keep)));
}
#endif

template <bool kBgra, int kStep, Kind kKind>
void Row(uint8_t* dst, const uint8_t* src, int n, const uint32_t mod[4]) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i mod16 = _mm_setr_epi16(
        static_cast<int16_t>(mod[0]), static_cast<int16_t>(mod[1]), static_cast<int16_t>(mod[2]),
        static_cast<int16_t>(mod[3]), static_cast<int16_t>(mod[0]), static_cast<int16_t>(mod[1]),
        static_cast<int16_t>(mod[2]), static_cast<int16_t>(mod[3]));
    for (; i + 4 <= n; i += 4) {
        __m128i s = LoadFour<kBgra, kStep>(src, i);
        auto* at = reinterpret_cast<__m128i*>(dst + static_cast<ptrdiff_t>(i) * 4);
        if constexpr (kKind == Kind::Copy) {
            _mm_storeu_si128(at, _mm_and_si128(s, rgb));
            continue;
        }
        // Four clear pixels leave the target as it is; four opaque ones without modulation
        // replace it. Pictures are mostly one or the other around a soft edge.
        int alphas = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero));
        if (alphas == 0xFFFF)
            continue;
        if constexpr (kKind == Kind::Blend) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xFFFF) {
                _mm_storeu_si128(at, _mm_and_si128(s, rgb));
                continue;
            }
        }
        __m128i d = _mm_loadu_si128(at);
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        __m128i lo, hi;
        if constexpr (kKind == Kind::Blend) {
            lo = BlendTwo(sLo, dLo);
            hi = BlendTwo(sHi, dHi);
        } else {
            lo = ModulatedTwo(sLo, dLo, mod16);
            hi = ModulatedTwo(sHi, dHi, mod16);
        }
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = Normal<kBgra>(LoadOne<kStep>(src, i)), d, out;
        uint8_t* at = dst + static_cast<ptrdiff_t>(i) * 4;
        std::memcpy(&d, at, 4);
        if constexpr (kKind == Kind::Copy)
            out = CopyOne(s);
        else if constexpr (kKind == Kind::Blend)
            out = BlendOne(s, d);
        else
            out = ModulatedOne(s, d, mod);
        std::memcpy(at, &out, 4);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSALY_AVX2 1
// The same rows eight pixels at a time, on processors with AVX2 (chosen when the program runs).
#define AVX2_FN __attribute__((target("avx2")))

template <bool kBgra, int kStep>
AVX2_FN inline __m256i LoadEight(const uint8_t* src, int i) {
    __m256i v;
    if constexpr (kStep > 0) {
        v = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(src + static_cast<ptrdiff_t>(i) * 4));
    } else {
        v = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(src - static_cast<ptrdiff_t>(i + 7) * 4));
        v = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
    if constexpr (!kBgra)
        v = _mm256_shuffle_epi8(
            v, _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
    return v;
}

AVX2_FN inline __m256i Div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<int16_t>(0x8081))),
                             7);
}

AVX2_FN inline __m256i Alphas16(__m256i x) {
    x = _mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm256_shufflehi_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
}

AVX2_FN inline __m256i BlendFour(__m256i s, __m256i d) {
    __m256i a = Alphas16(s);
    a = _mm256_add_epi16(a, _mm256_srli_epi16(_mm256_add_epi16(a, _mm256_set1_epi16(1)), 8));
    __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, keep)), 8);
}

AVX2_FN inline __m256i ModulatedFour(__m256i s, __m256i d, __m256i mod) {
    s = Div255x16(_mm256_mullo_epi16(s, mod));
    __m256i a = Alphas16(s);
    __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(s, a)),
                            Div255x16(_mm256_mullo_epi16(d, keep)));
}

template <bool kMasked>
AVX2_FN inline __m256i LoadTarget(const uint8_t* at, __m256i mask) {
    if constexpr (kMasked)
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(at), mask);
    else
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

template <bool kMasked>
AVX2_FN inline void StoreTarget(uint8_t* at, __m256i mask, __m256i v) {
    if constexpr (kMasked)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(at), mask, v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}

// Eight source pixels (in target order) onto the target at at; kMasked: only the lanes of mask.
template <Kind kKind, bool kMasked>
AVX2_FN inline void Eight(__m256i s, uint8_t* at, __m256i mask, __m256i mod16) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (kKind == Kind::Copy) {
        StoreTarget<kMasked>(at, mask, _mm256_and_si256(s, rgb));
        return;
    }
    // Clear pixels leave the target as it is; opaque ones without modulation replace it.
    // Pictures are mostly one or the other around a soft edge. (Lanes outside the mask read as
    // clear.)
    __m256i alpha = _mm256_and_si256(s, opaque);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
        return;
    if constexpr (kKind == Kind::Blend) {
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1) {
            StoreTarget<kMasked>(at, mask, _mm256_and_si256(s, rgb));
            return;
        }
    }
    __m256i d = LoadTarget<kMasked>(at, mask);
    __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    __m256i lo, hi;
    if constexpr (kKind == Kind::Blend) {
        lo = BlendFour(sLo, dLo);
        hi = BlendFour(sHi, dHi);
    } else {
        lo = ModulatedFour(sLo, dLo, mod16);
        hi = ModulatedFour(sHi, dHi, mod16);
    }
    StoreTarget<kMasked>(at, mask, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
}

template <bool kBgra, int kStep, Kind kKind>
AVX2_FN void RowAvx2(uint8_t* dst, const uint8_t* src, int n, const uint32_t mod[4]) {
    const auto m = [&](int k) { return static_cast<int16_t>(mod[k]); };
    const __m256i mod16 = _mm256_setr_epi16(m(0), m(1), m(2), m(3), m(0), m(1), m(2), m(3), m(0),
                                            m(1), m(2), m(3), m(0), m(1), m(2), m(3));
    const __m256i none = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Eight<kKind, false>(LoadEight<kBgra, kStep>(src, i), dst + static_cast<ptrdiff_t>(i) * 4,
                            none, mod16);
    if (i == n)
        return;
    if constexpr (kStep > 0) {
        // The last one to seven pixels through a mask: nothing past the row is read or written.
        __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        __m256i s = _mm256_maskload_epi32(
            reinterpret_cast<const int*>(src + static_cast<ptrdiff_t>(i) * 4), mask);
        if constexpr (!kBgra)
            s = _mm256_shuffle_epi8(
                s, _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0,
                                    3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
        Eight<kKind, true>(s, dst + static_cast<ptrdiff_t>(i) * 4, mask, mod16);
    } else {
        Row<kBgra, kStep, kKind>(dst + static_cast<ptrdiff_t>(i) * 4,
                                 src + static_cast<ptrdiff_t>(kStep) * i * 4, n - i, mod);
    }
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2") != 0;
    return have;
}
#endif

// Rows of one kind, with the widest vectors the processor has.
template <bool kBgra, int kStep, Kind kKind>
void AnyRow(uint8_t* dst, const uint8_t* src, int n, const uint32_t mod[4]) {
#if defined(TESSALY_AVX2)
    if (HaveAvx2()) {
        RowAvx2<kBgra, kStep, kKind>(dst, src, n, mod);
        return;
    }
#endif
    Row<kBgra, kStep, kKind>(dst, src, n, mod);
}

template <bool kBgra, int kStep>
void RowOf(Kind kind, uint8_t* dst, const uint8_t* src, int n, const uint32_t mod[4]) {
    switch (kind) {
        case Kind::Copy:
            AnyRow<kBgra, kStep, Kind::Copy>(dst, src, n, mod);
            break;
        case Kind::Blend:
            AnyRow<kBgra, kStep, Kind::Blend>(dst, src, n, mod);
            break;
        case Kind::Modulated:
            AnyRow<kBgra, kStep, Kind::Modulated>(dst, src, n, mod);
            break;
    }
}

ClipRect Within(ClipRect a, ClipRect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

void CopyPixels(const TargetPixels& target, ClipRect clip, int dx, int dy, const SourcePixels& src,
                int sx, int sy, int w, int h, const CopyStyle& style) {
    ClipRect r =
        Within(Within(clip, {0, 0, target.width, target.height}), {dx, dy, dx + w, dy + h});
    if (r.x0 >= r.x1 || r.y0 >= r.y1)
        return;
    // In the target's order: blue, green, red, alpha.
    const uint32_t mod[4] = {style.b, style.g, style.r, style.a};
    Kind kind = !style.blend                                     ? Kind::Copy
                : (style.r & style.g & style.b & style.a) == 255 ? Kind::Blend
                                                                 : Kind::Modulated;
    int n = r.x1 - r.x0;
    // The source column that lands on the first target column, read onwards or backwards.
    int firstColumn = style.flipX ? sx + w - 1 - (r.x0 - dx) : sx + (r.x0 - dx);
    for (int y = r.y0; y < r.y1; ++y) {
        int row = style.flipY ? sy + h - 1 - (y - dy) : sy + (y - dy);
        const uint8_t* s = src.pixels + static_cast<ptrdiff_t>(row) * src.pitch +
                           static_cast<ptrdiff_t>(firstColumn) * 4;
        uint8_t* d = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch +
                     static_cast<ptrdiff_t>(r.x0) * 4;
        if (src.bgra)
            style.flipX ? RowOf<true, -1>(kind, d, s, n, mod) : RowOf<true, 1>(kind, d, s, n, mod);
        else
            style.flipX ? RowOf<false, -1>(kind, d, s, n, mod)
                        : RowOf<false, 1>(kind, d, s, n, mod);
    }
}

void FillPixels(const TargetPixels& target, ClipRect clip, ClipRect rect, uint8_t r, uint8_t g,
                uint8_t b, uint8_t a, bool blend) {
    ClipRect f = Within(Within(clip, {0, 0, target.width, target.height}), rect);
    if (f.x0 >= f.x1 || f.y0 >= f.y1)
        return;
    // As SDL's blended fills: the colour premultiplied once, d = c + d * (255 - a) / 255.
    const uint32_t colour[3] = {b, g, r};
    uint32_t pre[3], keep = 255u - a;
    for (int c = 0; c < 3; ++c)
        pre[c] = Div255(colour[c] * a);
    int n = f.x1 - f.x0;
    for (int y = f.y0; y < f.y1; ++y) {
        uint8_t* d = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch +
                     static_cast<ptrdiff_t>(f.x0) * 4;
        if (!blend || a == 255) {
            for (int i = 0; i < n; ++i) {
                d[i * 4 + 0] = b;
                d[i * 4 + 1] = g;
                d[i * 4 + 2] = r;
                d[i * 4 + 3] = 0;
            }
            continue;
        }
        for (int i = 0; i < n * 4; i += 4)
            for (int c = 0; c < 3; ++c)
                d[i + c] = static_cast<uint8_t>(pre[c] + Div255(d[i + c] * keep));
    }
}

}  // namespace engine::sdl
