#pragma once
// Just enough JSON to read what sptctl prints, so that the tests check decoded
// values instead of searching for text.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cmdtest {

class JsonValue {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    bool has(const std::string& key) const;

    // Each accessor throws std::runtime_error when the value is of another
    // kind or the key or index is missing, so that a test fails on it.
    bool boolean() const;
    double number() const;
    long long integer() const;
    const std::string& text() const;
    const std::vector<JsonValue>& items() const;
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const;
    std::vector<std::string> texts() const;

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
};

// Parses one JSON value that makes up the whole text (surrounding white space
// allowed); throws std::runtime_error on anything else.
JsonValue parseJson(const std::string& text);

} // namespace cmdtest
