/*
 * Keeps string pairs in a sorted map and converts them to and from text. Loading runs from bytes
 * through optional unscrambling and comment blanking to a token loop that fills the map; saving
 * serializes the map, optionally scrambles it and hands it to the atomic writer. Numbers are
 * stored as text and parsed again at each typed read, so a value that is not a number yields the
 * caller's default there. The same key bytes and length must be given to save and load, as nothing
 * in the file records them.
 */
#include "files/property_file.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/paths.h"
#include "files/resource_pack.h"

namespace {

// The rotation of a scrambled file only has to differ from save to save; it
// is not a secret. A generator of its own keeps the board's random sequence
// untouched by saving.
constexpr int kRandomMax = 32767;
// The rotation is stored in a single byte, so this limit must stay at 256 or below.
constexpr size_t kMaxRotation = 100;

int drawRotationNumber() {
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)) ^ std::random_device{}());
    return static_cast<int>(generator() % (kRandomMax + 1));
}

// Narrower than the white space NumberText skips: vertical tabs and form feeds do not separate
// tokens here.
bool isWhiteSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every "//" starts a comment that runs to the end of its line; the comment
// is overwritten with spaces, even inside a quoted value.
void blankComments(std::string& text) {
    // Starts at 1 because each step looks back one character for the first slash.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '/' || text[i - 1] != '/') continue;
        size_t j = i - 1;
        while (j < text.size() && text[j] != '\n') text[j++] = ' ';
        // Resumes at the newline, which is kept so that the text on the next line stays a separate
        // token.
        i = j;
    }
}

size_t skipWhiteSpace(const std::string& text, size_t pos) {
    while (pos < text.size() && isWhiteSpace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

size_t endOfToken(const std::string& text, size_t pos) {
    while (pos < text.size() && !isWhiteSpace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// Callers count i from 1, so the first text byte is masked with key[1 % keyLength], not key[0]. A
// length of zero or less gives 0, which leaves an XOR unchanged.
unsigned char keyByte(const char* key, int keyLength, size_t i) {
    return keyLength > 0 ? static_cast<unsigned char>(key[i % static_cast<size_t>(keyLength)]) : 0;
}

// A value is quoted when it would otherwise not read back as one token: when
// it holds white space, and when it is empty (an unquoted empty value would
// take the next key as its value).
bool needsQuotes(const std::string& value) {
    if (value.empty()) return true;
    for (unsigned char c : value) {
        if (isWhiteSpace(c)) return true;
    }
    return false;
}

}  // namespace

bool CPropertyFile::load(const std::string& path, bool clear, const char* key, int keyLength, std::string* why) {
    std::vector<unsigned char> bytes;
    // Returning before parse is what keeps the stored values when the read fails, even if clear
    // was asked for.
    if (!FileIo::readFile(Paths::resolvePath(path), bytes, why)) return false;
    return parse(bytes.data(), bytes.size(), clear, key, keyLength);
}

bool CPropertyFile::loadFromPack(const CResourcePack& pack, const std::string& name, bool clear,
                                 const char* key, int keyLength) {
    const CFileBlock block = pack.getFile(name);
    if (block.missing) return false;
    return parse(block.bytes(), block.size(), clear, key, keyLength);
}

bool CPropertyFile::parse(const unsigned char* bytes, size_t length, bool clear, const char* key,
                          int keyLength) {
    if (clear) m_values.clear();
    std::string text;
    if (bytes != nullptr && length > 0) text.assign(reinterpret_cast<const char*>(bytes), length);
    // Must come before the comments are blanked: slashes and newlines mean nothing until the text
    // is readable.
    if (key != nullptr) text = unscramble(text, key, keyLength);
    blankComments(text);

    size_t pos = 0;
    for (;;) {
        pos = skipWhiteSpace(text, pos);
        const size_t keyEnd = endOfToken(text, pos);
        // White space was just skipped, so an empty token can only mean the end of the text.
        if (keyEnd == pos) break;
        // The entry is created before its value is read, so a key at the very end of the text is
        // kept with an empty value. A repeated key overwrites the earlier value.
        std::string& stored = value(text.substr(pos, keyEnd - pos));
        pos = skipWhiteSpace(text, keyEnd);
        if (pos < text.size() && text[pos] == '"') {
            // A quoted value may span lines; without a closing quote it takes the rest of the
            // text.
            const size_t quote = text.find('"', pos + 1);
            const size_t valueEnd = quote == std::string::npos ? text.size() : quote;
            stored = text.substr(pos + 1, valueEnd - pos - 1);
            pos = quote == std::string::npos ? text.size() : quote + 1;
        } else {
            const size_t valueEnd = endOfToken(text, pos);
            stored = text.substr(pos, valueEnd - pos);
            pos = valueEnd;
        }
    }
    return true;
}

std::string CPropertyFile::serialize() const {
    std::string text;
    // The map yields keys in byte order, so equal contents give equal text whatever the order they
    // were set in. Keys are written without quotes and so must be single non-empty tokens to read
    // back.
    for (const auto& [key, value] : m_values) {
        text += key;
        text += ' ';
        const bool quoted = needsQuotes(value);
        if (quoted) text += '"';
        // The format has no escapes: a double quote inside a value would end
        // it early and swallow the rest of the file, so it is stored as an
        // apostrophe.
        for (char c : value) text += c == '"' ? '\'' : c;
        if (quoted) text += '"';
        text += '\n';
    }
    return text;
}

bool CPropertyFile::save(const std::string& path, const char* key, int keyLength, std::string* why) const {
    const std::string text = serialize();
    const std::string bytes = key != nullptr ? scramble(text, key, keyLength) : text;
    return FileIo::writeFileAtomically(Paths::resolvePath(path), bytes, why);
}

std::string CPropertyFile::getString(const std::string& key, const std::string& defaultValue) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

int CPropertyFile::getInt(const std::string& key, int defaultValue) const {
    const auto found = m_values.find(key);
    int number = defaultValue;
    if (found == m_values.end() || !NumberText::readInt(found->second, number)) return defaultValue;
    return number;
}

bool CPropertyFile::getBool(const std::string& key, bool defaultValue) const {
    const auto found = m_values.find(key);
    int number = 0;
    // Any non-zero integer is true; text such as "yes" is not a number and gives the default.
    if (found == m_values.end() || !NumberText::readInt(found->second, number)) return defaultValue;
    return number != 0;
}

float CPropertyFile::getFloat(const std::string& key, float defaultValue) const {
    const auto found = m_values.find(key);
    float number = defaultValue;
    if (found == m_values.end() || !NumberText::readFloat(found->second, number)) return defaultValue;
    return number;
}

// The parameter hides the method of the same name, hence the explicit this.
void CPropertyFile::setString(const std::string& key, const std::string& value) { this->value(key) = value; }

void CPropertyFile::setInt(const std::string& key, int number) { value(key) = std::to_string(number); }

// Asking for an unknown key inserts it with an empty value, so has() is true afterwards. The
// reference lasts until the map is cleared or the entry is removed.
std::string& CPropertyFile::value(const std::string& key) { return m_values[key]; }

std::string CPropertyFile::scramble(const std::string& plain, const char* key, int keyLength) {
    if (plain.empty()) return std::string();
    const size_t n = plain.size();
    // The empty case has returned already, which keeps the divisor above zero. Five bytes of text
    // give a rotation from 0 to 4.
    const size_t rotation = static_cast<size_t>(drawRotationNumber()) % std::min(n, kMaxRotation);
    return scrambleWithRotation(plain, key, keyLength, rotation);
}

std::string CPropertyFile::scrambleWithRotation(const std::string& plain, const char* key, int keyLength,
                                                size_t rotation) {
    const size_t n = plain.size();
    if (n == 0) return std::string();
    rotation %= std::min(n, kMaxRotation);
    std::string out(n + 1, '\0');
    out[0] = static_cast<char>(rotation);
    // Rotates left after the leading byte: "abc" with rotation 1 is laid out as 1, 'b', 'c', 'a'.
    for (size_t i = 0; i < n; ++i) out[1 + i] = plain[(rotation + i) % n];
    for (size_t i = 1; i <= n; ++i) {
        // This byte is already masked, so each output depends on the one before it, starting from
        // the rotation byte. With key length 0, the layout 1, 'b', 'c', 'a' becomes 1, 100, 107,
        // 117.
        const unsigned char previous = static_cast<unsigned char>(out[i - 1]);
        unsigned char c = static_cast<unsigned char>(out[i]);
        c ^= previous;
        c ^= keyByte(key, keyLength, i);
        c = static_cast<unsigned char>(c + previous);
        out[i] = static_cast<char>(c);
    }
    return out;
}

std::string CPropertyFile::unscramble(const std::string& scrambled, const char* key, int keyLength) {
    // A lone rotation byte carries no text, and stopping here also keeps n above zero for the
    // modulo below.
    if (scrambled.size() < 2) return std::string();
    const size_t n = scrambled.size() - 1;
    std::string shifted(n, '\0');
    for (size_t i = 1; i <= n; ++i) {
        const unsigned char previous = static_cast<unsigned char>(scrambled[i - 1]);
        const unsigned char current = static_cast<unsigned char>(scrambled[i]);
        // Undoes the steps in reverse order, subtraction before XOR, using the previous scrambled
        // byte rather than the recovered one. For 1, 100: 100 - 1 = 99, and 99 ^ 1 = 98, which is
        // 'b' when the key length is 0.
        const unsigned char difference = static_cast<unsigned char>(current - previous);
        shifted[i - 1] = static_cast<char>((difference ^ keyByte(key, keyLength, i)) ^ previous);
    }
    const size_t rotation = static_cast<unsigned char>(scrambled[0]);
    std::string plain(n, '\0');
    // The byte read from the file may be as high as 255; the modulo keeps every write inside
    // plain, and each position is filled once.
    for (size_t j = 0; j < n; ++j) plain[(rotation + j) % n] = shifted[j];
    return plain;
}
