// The file formats of a plot, named by the file's extension.
#pragma once

#include <optional>
#include <string>

namespace parvelin {

enum class PlotFormat { Png, Svg };

// ".png" or ".svg", in any case; none for any other name.
std::optional<PlotFormat> PlotFormatOf(const std::string& FileName);

}  // namespace parvelin
