/*
 * JsonObject collects key/value pairs into a body string in call order, and text() wraps that body
 * in braces. Each add returns the object, so calls chain. Narrower integers widen to int64_t, and
 * nested objects and lists are stored as their text at the time they are added.
 */
#pragma once
// A small writer for the one-object-per-command JSON that sptctl prints.
#include <cstdint>
#include <string>
#include <vector>

namespace sptctl {

class JsonObject {
public:
    JsonObject& add(const std::string& key, const std::string& value);
    // Without this overload a string literal would pick add(bool), since the pointer-to-bool
    // conversion beats the user-defined conversion to std::string.
    JsonObject& add(const std::string& key, const char* value) { return add(key, std::string(value)); }
    JsonObject& add(const std::string& key, bool value);
    JsonObject& add(const std::string& key, int64_t value);
    JsonObject& add(const std::string& key, int value) { return add(key, static_cast<int64_t>(value)); }
    // Widened to int64_t, so values above 2147483647 still print as unsigned numbers.
    JsonObject& add(const std::string& key, uint32_t value) { return add(key, static_cast<int64_t>(value)); }
    JsonObject& add(const std::string& key, double value);
    JsonObject& add(const std::string& key, const std::vector<std::string>& values);
    JsonObject& add(const std::string& key, const JsonObject& value);
    JsonObject& add(const std::string& key, const std::vector<JsonObject>& values);

    std::string text() const { return "{" + m_body + "}"; }

private:
    JsonObject& addRaw(const std::string& key, const std::string& json);
    // Comma-separated "key":value pairs without the enclosing braces.
    std::string m_body;
};

std::string jsonString(const std::string& value);

} // namespace sptctl
