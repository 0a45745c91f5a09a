#pragma once
// Golden-image checks: a painted bitmap is compared with a reference PNG in the golden/ folder
// beside the test (VUZEDO_GOLDEN_DIR). On a mismatch (or a missing reference) the painted image is
// written beside the reference as <name>-FAILED.png for a person to look at; with
// VUZEDO_GOLDEN_UPDATE=1 in the environment the references are (re)written instead. See that
// folder's README.md.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Png.h"
#include "platform/Text.h"
#include "tests/toolkit/GoldenPictures.h"

namespace golden {

// Compares `actual` with golden/<name>.png; a gtest failure (and -FAILED.png) when they differ.
inline void ExpectMatches(const std::string& name, const platform::Bitmap32& actual,
                          int tolerance = 0) {
    const std::u16string reference = PathOf(name + ".png");
    const std::u16string failed = PathOf(name + "-FAILED.png");
    const char* update = std::getenv("VUZEDO_GOLDEN_UPDATE");
    if (update && std::string(update) == "1") {
        platform::SavePngFile(reference, actual);
        return;
    }
    platform::Bitmap32 expected;
    try {
        expected = platform::LoadPngFile(reference);
    } catch (const std::exception&) {
        platform::SavePngFile(failed, actual);
        ADD_FAILURE() << name << ".png: no reference; the painted image is in " << name
                      << "-FAILED.png";
        return;
    }
    const bool sameSize =
        expected.Width() == actual.Width() && expected.Height() == actual.Height();
    const int differences = sameSize ? CountDifferences(expected, actual, tolerance) : -1;
    if (differences == 0) return;
    platform::SavePngFile(failed, actual);
    ADD_FAILURE() << name << ".png differs (" << (sameSize ? "" : "size, ") << differences
                  << " pixels); the painted image is in " << name << "-FAILED.png";
}

// The display scalings the pictures are taken at: 100, 125, 150, 175 and 200 %.
inline constexpr std::initializer_list<int> kScreenDpis = {96, 120, 144, 168, 192};

// A case of a parameterised golden test at one DPI; its test is named "<case>_<dpi>".
template <class Case>
struct AtDpi {
    const Case* c;
    int dpi;
};

template <class Case, size_t N>
std::vector<AtDpi<Case>> AtDpis(const Case (&cases)[N],
                                std::initializer_list<int> dpis = kScreenDpis) {
    std::vector<AtDpi<Case>> params;
    for (const Case& c : cases)
        for (int dpi : dpis) params.push_back({&c, dpi});
    return params;
}

template <class Case>
std::string NameAtDpi(const ::testing::TestParamInfo<AtDpi<Case>>& info) {
    return std::string(info.param.c->name) + "_" + std::to_string(info.param.dpi);
}

}  // namespace golden
