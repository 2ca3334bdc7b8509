// What the user chose for a heat map on the main window: the colours, the
// kind and the format R saves it in.
#pragma once

#include <string>

// The formats R saves a heat map in, beside the display JPEG.
enum class SaveFormat { png, jpeg, tiff };

// The R colour names of the low and high ends of the colour ramp, the kind
// (gplots' clustered heatmap.2, or R's simple heatmap) and the save format.
struct HeatmapChoice {
  std::string low, high;
  bool clustered;
  SaveFormat format;
};
