// The point alias file beside a 3DO file: lines of any length and any index, then written and
// read again.

#include "FuzzSupport.h"

#include "model3do/C3do.h"
#include "model3do/Tables.h"

#include <string>
#include <utility>

namespace {
constexpr int kPoints = 300;

std::vector<std::pair<std::int32_t, std::string>> Aliases(const C3do& object) {
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (int i = 0; i < object.m_Aliases.GetCount(); ++i) {
        auto* a = object.m_Aliases.GetAtAs<PointAlias>(i);
        out.emplace_back(a->m_PointIndex, a->m_Text);
    }
    return out;
}

void AddPoints(C3do& object) {
    for (int i = 0; i < kPoints; ++i)
        object.AddPoint(new Point3D(&object, i));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    std::string dir = FreshScratch();
    WriteBytes(dir + "/object.nam", data, size);
    C3do object;
    AddPoints(object);
    object.ReadAliases(dir + "/object.3do");
    auto read = Aliases(object);
    FUZZ_CHECK(read.size() <= size);
    for (const auto& [index, text] : read) {
        FUZZ_CHECK(index >= 0 && index < kPoints);
        FUZZ_CHECK(text.size() <= 255);
    }
    object.WriteAliases(dir + "/copy.3do");
    C3do copy;
    AddPoints(copy);
    copy.ReadAliases(dir + "/copy.3do");
    // Lines hold at most 255 characters: a name longer than its line leaves room for comes
    // back cut to that room, and otherwise unchanged.
    auto expected = read;
    for (auto& [index, text] : expected)
        text = text.substr(0, 255 - std::to_string(index).size() - 1);
    FUZZ_CHECK(Aliases(copy) == expected);
    return 0;
}
