/*
 * Decides a plot's format from what follows the last dot of its name, compared in lower case.
 */
#include "plot/PlotFormat.h"

#include <algorithm>
#include <cctype>

namespace parvelin {

std::optional<PlotFormat> PlotFormatOf(const std::string& FileName) {
    const std::size_t Dot = FileName.rfind('.');
    if (Dot == std::string::npos) return std::nullopt;
    std::string Extension = FileName.substr(Dot);
    // tolower is undefined for negative values, so each byte passes through unsigned char first.
    std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    if (Extension == ".png") return PlotFormat::Png;
    if (Extension == ".svg") return PlotFormat::Svg;
    return std::nullopt;
}

}  // namespace parvelin
