#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace fen {

// Many short texts stored one after another in fixed blocks, so that adding one never moves
// those stored before: one growing buffer would copy itself as it grows and touch about twice
// the memory, which on a large store costs more than the copying.
template <typename Unit>
class TextChunks {
public:
    static constexpr uint32_t BlockUnits = 1u << 16;

    // Returns where the text is kept; it must be shorter than a block.
    uint32_t Add(std::basic_string_view<Unit> text) {
        assert(text.size() < BlockUnits && "a text fits in one block");
        if (Blocks.empty() || Used + text.size() > BlockUnits) {
            Blocks.push_back(std::make_unique_for_overwrite<Unit[]>(BlockUnits));
            Used = 0;
        }
        std::copy(text.begin(), text.end(), Blocks.back().get() + Used);
        const auto at = static_cast<uint32_t>((Blocks.size() - 1) * BlockUnits + Used);
        Used += static_cast<uint32_t>(text.size());
        return at;
    }

    std::basic_string_view<Unit> At(uint32_t at, uint32_t length) const {
        return std::basic_string_view<Unit>(Blocks[at / BlockUnits].get() + at % BlockUnits,
                                            length);
    }

private:
    std::vector<std::unique_ptr<Unit[]>> Blocks;
    uint32_t Used = 0;
};

}  // namespace fen
