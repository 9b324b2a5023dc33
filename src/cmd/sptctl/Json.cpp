#include "Json.h"

#include <cmath>
#include <cstdio>

namespace sptctl {

std::string jsonString(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

JsonObject& JsonObject::addRaw(const std::string& key, const std::string& json) {
    if (!m_body.empty()) {
        m_body += ",";
    }
    m_body += jsonString(key) + ":" + json;
    return *this;
}

JsonObject& JsonObject::add(const std::string& key, const std::string& value) {
    return addRaw(key, jsonString(value));
}

JsonObject& JsonObject::add(const std::string& key, bool value) {
    return addRaw(key, value ? "true" : "false");
}

JsonObject& JsonObject::add(const std::string& key, int64_t value) {
    return addRaw(key, std::to_string(value));
}

JsonObject& JsonObject::add(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        return addRaw(key, "null");
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return addRaw(key, text);
}

JsonObject& JsonObject::add(const std::string& key, const std::vector<std::string>& values) {
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i ? "," : "") + jsonString(values[i]);
    }
    return addRaw(key, list + "]");
}

JsonObject& JsonObject::add(const std::string& key, const JsonObject& value) {
    return addRaw(key, value.text());
}

JsonObject& JsonObject::add(const std::string& key, const std::vector<JsonObject>& values) {
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i ? "," : "") + values[i].text();
    }
    return addRaw(key, list + "]");
}

} // namespace sptctl
