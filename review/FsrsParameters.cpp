#include "FsrsParameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace review {

ParametersError::ParametersError(const std::string& message)
    : core::Exception(message) {}

FsrsParameters clampedParameters(FsrsParameters parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = std::clamp(parameters[i], kLowestParameters[i], kHighestParameters[i]);
    return parameters;
}

void checkParameters(const FsrsParameters& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!(parameters[i] >= kLowestParameters[i] && parameters[i] <= kHighestParameters[i]))
            throw ParametersError("記憶のパラメータ w" + std::to_string(i) + " = " +
                                  std::to_string(parameters[i]) + " は範囲（" +
                                  std::to_string(kLowestParameters[i]) + " から " +
                                  std::to_string(kHighestParameters[i]) + " まで）の外です");
    }
}

FsrsParameters parseParameters(std::string_view text) {
    FsrsParameters parameters{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view field = text.substr(start, comma - start);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
            !std::isfinite(value))
            throw ParametersError("記憶のパラメータの " + std::to_string(count + 1) +
                                  " 番目が数として読めません（21 個の数をコンマで区切ります）");
        if (count == parameters.size())
            throw ParametersError("記憶のパラメータが 21 個より多くあります");
        parameters[count++] = value;
        if (comma == text.size())
            break;
        start = comma + 1;
    }
    if (count != parameters.size())
        throw ParametersError("記憶のパラメータが " + std::to_string(count) +
                              " 個しかありません（21 個要ります）");
    checkParameters(parameters);
    return parameters;
}

std::string parametersText(const FsrsParameters& parameters) {
    std::string text;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, parameters[i]);
        if (i > 0)
            text += ',';
        text.append(digits, result.ptr);
    }
    return text;
}

std::string cacheKeyOf(const FsrsParameters& parameters) {
    return parameters == kDefaultParameters ? std::string() : "\n" + parametersText(parameters);
}

} // namespace review
