/*
 * Codes bytes into lobby text and reads reply lines back. Coding XORs each byte with a running key
 * and turns the result into text; decoding reverses both. The reply readers share a cursor that
 * they move forward, so fields must be read in the order of the line. ReadReplyEntry joins these
 * parts and accepts an entry only when its length, its check value and its closing text all hold.
 */
#include "versus/lobby_wire.h"

#include <cstring>

#include "quelmarr/quelmarr.h"

namespace {

// The check value's three parts: 10 bits in word 0, 11 bits in word 1, 8 bits in a byte of their own.
void ClearCheckParts(uint8_t* buffer) {
    WriteOwnerField(buffer, owner_rec::kCheckPart1, 0);
    WriteOwnerField(buffer, owner_rec::kCheckPart2, 0);
    WriteOwnerField(buffer, owner_rec::kCheckPart3, 0);
}

// The lead bytes of two-byte Shift_JIS characters. Their second byte can equal '\\' or '|', so
// ParseReplyField must take both bytes together.
bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

std::string EncodeLobbyText(const uint8_t* bytes, size_t n, uint8_t key, uint8_t step) {
    if (n + 1 > 0x2000000) return std::string();
    std::string block(n + 1, '\0');
    // The key goes in front unmixed, so the decoder can start from it. With key 16 and step 3 the
    // bytes are XORed with 16, 19, 22 and so on, wrapping at 256.
    block[0] = static_cast<char>(key);
    uint8_t running = key;
    for (size_t i = 0; i < n; ++i) {
        block[i + 1] = static_cast<char>(bytes[i] ^ running);
        running = static_cast<uint8_t>(running + step);
    }
    const int32_t size = Func0103(static_cast<int32_t>(block.size()));
    std::string text(static_cast<size_t>(size), '\0');
    const int32_t length = Func0101(reinterpret_cast<const unsigned char*>(block.data()),
                                    static_cast<int32_t>(block.size()), text.data(), size);
    if (length <= 0) return std::string();
    text.resize(static_cast<size_t>(length));
    return text;
}

bool DecodeLobbyText(const std::string& text, uint8_t step, std::string& out) {
    out.clear();
    if (text.empty() || text.size() > 0x2000000 || text.find('\0') != std::string::npos) return false;
    const int32_t size = Func0104(static_cast<int32_t>(text.size()) + 1);
    std::string block(static_cast<size_t>(size), '\0');
    const int32_t got = Func0102(text.c_str(), reinterpret_cast<unsigned char*>(block.data()), size);
    if (got < 1) return false;
    // The payload is every decoded byte after the key but the last, which becomes the zero byte.
    uint8_t running = static_cast<uint8_t>(block[0]);
    // For 206 decoded bytes this makes 205: 204 of payload and a last one that the loop leaves at
    // zero. A lone key byte gives an empty result and still succeeds.
    out.assign(static_cast<size_t>(got - 1), '\0');
    for (int32_t j = 0; j + 1 < got - 1; ++j) {
        out[static_cast<size_t>(j)] = static_cast<char>(static_cast<uint8_t>(block[static_cast<size_t>(j) + 1]) ^ running);
        running = static_cast<uint8_t>(running + step);
    }
    return true;
}

uint32_t OwnerCheckValue(const uint8_t* buffer, size_t size) {
    uint32_t x = 0;
    // Whole words only; the 204 bytes of an entry make 51.
    for (size_t i = 0; i + 4 <= size; i += 4) x ^= OwnerRecLe(buffer + i, 4);
    // 29 bits, the sum of the three parts' 10, 11 and 8.
    return x & 0x1FFFFFFFu;
}

void WriteOwnerCheck(uint8_t* buffer, size_t size) {
    if (size < kOwnerExchangeBytes) return;
    // The check's own bits must be zero while it is computed, here as in VerifyOwnerCheck, or the
    // two values would differ.
    ClearCheckParts(buffer);
    const uint32_t check = OwnerCheckValue(buffer, size);
    WriteOwnerField(buffer, owner_rec::kCheckPart1, check);
    WriteOwnerField(buffer, owner_rec::kCheckPart2, check >> 10);
    WriteOwnerField(buffer, owner_rec::kCheckPart3, check >> 21);
}

bool VerifyOwnerCheck(uint8_t* buffer, size_t size) {
    if (size < kOwnerExchangeBytes) return false;
    // Read before the parts are cleared. The buffer comes back without them, so a caller that
    // needs them passes a copy.
    const uint32_t stored = ReadOwnerField(buffer, owner_rec::kCheckPart1) |
                            ReadOwnerField(buffer, owner_rec::kCheckPart2) << 10 |
                            ReadOwnerField(buffer, owner_rec::kCheckPart3) << 21;
    ClearCheckParts(buffer);
    return stored == OwnerCheckValue(buffer, size);
}

int ReadLobbyStatus(const char*& cursor) {
    const char c = *cursor;
    if (c == '+') {
        ++cursor;
        return kLobbyOk;
    }
    if (c == '.') {
        ++cursor;
        return kLobbyEndLine;
    }
    if (c == '-') {
        ++cursor;
        // "-503|" gives -503; a '-' without digits reads as 0 and makes a bad line.
        const uint32_t n = ReadReplyNumber(cursor);
        // A code beyond what an int holds cannot be the server's: the line is malformed.
        if (n == 0 || n > 0x7FFFFFFFu) return kLobbyBadLine;
        return -static_cast<int>(n);
    }
    return kLobbyBadLine;
}

uint32_t ReadReplyNumber(const char*& cursor) {
    uint64_t v = 0;
    while (*cursor >= '0' && *cursor <= '9') {
        v = v * 10 + static_cast<uint64_t>(*cursor - '0');
        // Stays at the largest 32-bit value instead of wrapping, so an overlong error code is
        // still refused by ReadLobbyStatus.
        if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
        ++cursor;
    }
    if (*cursor == '|') ++cursor;
    return static_cast<uint32_t>(v);
}

std::string ParseReplyField(const char*& cursor, size_t maxChars) {
    std::string out;
    while (*cursor && *cursor != '|' && *cursor != '\n' && out.size() < maxChars) {
        const uint8_t c = static_cast<uint8_t>(*cursor);
        // A backslash before any other character stands for itself; a\|b is read as a|b.
        if (c == '\\' && (cursor[1] == '|' || cursor[1] == '\\')) {
            out += cursor[1];
            cursor += 2;
        } else if (IsLeadByte(c) && cursor[1]) {
            // A two-byte character that does not fit is left out whole, never split.
            if (out.size() + 2 > maxChars) break;
            out += cursor[0];
            out += cursor[1];
            cursor += 2;
        } else {
            out += static_cast<char>(c);
            ++cursor;
        }
    }
    // A field longer than its maximum loses the rest up to its end.
    while (*cursor && *cursor != '|' && *cursor != '\n') ++cursor;
    if (*cursor == '|') ++cursor;
    return out;
}

std::string EscapeReplyField(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

bool TextEndsInside(const uint8_t* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

bool ReadReplyEntry(const char*& cursor, uint8_t step, uint8_t* entry) {
    std::memset(entry, 0, kLobbyEntryBytes);
    // Asks for one character more than allowed, so an overlong field shows as such instead of
    // being cut to an acceptable length.
    const std::string field = ParseReplyField(cursor, kMaxEntryFieldChars + 1);
    if (field.size() > kMaxEntryFieldChars) return false;
    std::string bytes;
    // The key byte and 204 bytes code to 274 characters, which decode to the payload and its zero
    // byte: anything else is no entry.
    if (!DecodeLobbyText(field, step, bytes) || bytes.size() != kLobbyEntryBytes + 1) return false;
    uint8_t candidate[kLobbyEntryBytes];
    std::memcpy(candidate, bytes.data(), kLobbyEntryBytes);
    uint8_t checked[kLobbyEntryBytes];
    // The check runs on a second copy because it clears the check parts, which the returned entry
    // must keep.
    std::memcpy(checked, candidate, kLobbyEntryBytes);
    if (!VerifyOwnerCheck(checked, kLobbyEntryBytes)) return false;
    // JoinLobbyList and others read this tail as text, so a zero byte must lie within its 16
    // bytes.
    if (!TextEndsInside(candidate + kOwnerExchangeBytes, kLobbyEntryBytes - kOwnerExchangeBytes)) return false;
    std::memcpy(entry, candidate, kLobbyEntryBytes);
    return true;
}
