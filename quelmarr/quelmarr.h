/* The public interface of libquelmarr: text coding, the scrambler, random generators, CRCs and colours. */
#ifndef QUELMARR_QUELMARR_H
#define QUELMARR_QUELMARR_H

#include <stdint.h>

#if defined(QUELMARR_BUILDING)
#define QUELMARR_API __attribute__((visibility("default")))
#else
#define QUELMARR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* State of one lag-521 generator: the index of the last word handed out, then the 521 words. */
typedef struct GfsrState {
    uint32_t index;
    uint32_t x[521];
} GfsrState;

/* Hue 0-360 degrees, saturation and lightness 0-255. */
typedef struct HlsColour {
    int32_t hue;
    int32_t saturation;
    int32_t lightness;
} HlsColour;

/* Hue 0-360 degrees, saturation and value 0-255. */
typedef struct HsvColour {
    int32_t hue;
    int32_t saturation;
    int32_t value;
} HsvColour;

/* Six-bit text coding of byte buffers and the buffer sizes it needs. */
QUELMARR_API int32_t Func0101(const unsigned char* bytes, int32_t count, char* text, int32_t textSize);
QUELMARR_API int32_t Func0102(const char* text, unsigned char* bytes, int32_t bytesSize);
QUELMARR_API int32_t Func0103(int32_t count);
QUELMARR_API int32_t Func0104(int32_t length);

/* Keyed text scrambler; its result buffers are released only with Func0203. */
QUELMARR_API int32_t Func0201(const char* text, uint32_t key, char** coded);
QUELMARR_API int32_t Func0202(const char* coded, uint32_t key, char** text);
QUELMARR_API void Func0203(char* buffer);

/* Lag-521 generator: the shared one, then private states. */
QUELMARR_API void Func0301(uint32_t seed);
QUELMARR_API uint32_t Func0302(void);
QUELMARR_API double Func0303(void);
QUELMARR_API GfsrState* Func0304(uint32_t seed);
QUELMARR_API uint32_t Func0305(GfsrState* state);
QUELMARR_API void Func0306(GfsrState* state);

/* Subtractive generator (lags 55 and 24). */
QUELMARR_API void Func0401(uint32_t seed);
QUELMARR_API uint32_t Func0402(void);
QUELMARR_API double Func0403(void);

/* CRC-16 over 0x1021: fill a table once, then checksum with it. */
QUELMARR_API void Func0501(void);
QUELMARR_API int32_t Func0502(const unsigned char* bytes, int32_t count);
QUELMARR_API void Func0503(void);
QUELMARR_API int32_t Func0504(const unsigned char* bytes, int32_t count);

/* Colour conversions; a 24-bit colour is three bytes in the order blue, green, red. */
QUELMARR_API void Func0601(const HlsColour* hls, unsigned char* bgr);
QUELMARR_API void Func0602(const unsigned char* bgr, HlsColour* hls);
QUELMARR_API void Func0603(const HsvColour* hsv, unsigned char* bgr);
QUELMARR_API void Func0604(const unsigned char* bgr, HsvColour* hsv);

#ifdef __cplusplus
}
#endif

#endif
