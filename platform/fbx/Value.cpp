// Conversions between the value kinds of an FBX record.
#include "platform/fbx/Value.h"

namespace fbx {

namespace {
const std::string EMPTY_TEXT;
}

bool Value::isNumber() const
{
    return std::holds_alternative<int64_t>(data_) || std::holds_alternative<double>(data_);
}

bool Value::isArray() const
{
    return std::holds_alternative<std::vector<int64_t>>(data_) || std::holds_alternative<std::vector<double>>(data_);
}

int64_t Value::asInteger() const
{
    if (const auto* i = std::get_if<int64_t>(&data_)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        // Out-of-range reals would be undefined as a cast.
        if (*d >= -9.2e18 && *d <= 9.2e18) {
            return static_cast<int64_t>(*d);
        }
    }
    return 0;
}

double Value::asReal() const
{
    if (const auto* d = std::get_if<double>(&data_)) {
        return *d;
    }
    if (const auto* i = std::get_if<int64_t>(&data_)) {
        return static_cast<double>(*i);
    }
    return 0.0;
}

const std::string& Value::asText() const
{
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : EMPTY_TEXT;
}

std::vector<int64_t> Value::toIntegers() const
{
    if (const auto* i = std::get_if<std::vector<int64_t>>(&data_)) {
        return *i;
    }
    std::vector<int64_t> out;
    if (const auto* d = std::get_if<std::vector<double>>(&data_)) {
        out.reserve(d->size());
        for (double v : *d) {
            out.push_back(Value::float64(v).asInteger());
        }
    }
    return out;
}

std::vector<double> Value::toReals() const
{
    if (const auto* d = std::get_if<std::vector<double>>(&data_)) {
        return *d;
    }
    std::vector<double> out;
    if (const auto* i = std::get_if<std::vector<int64_t>>(&data_)) {
        out.assign(i->begin(), i->end());
    }
    return out;
}

size_t Value::arraySize() const
{
    if (const auto* i = std::get_if<std::vector<int64_t>>(&data_)) {
        return i->size();
    }
    if (const auto* d = std::get_if<std::vector<double>>(&data_)) {
        return d->size();
    }
    return 0;
}

} // namespace fbx
