/*
 * Builds the table of model 3+ part numbers once, as every pairing of a board code (high byte)
 * with a product byte (low byte), and looks a product code up in it by linear search. The table is
 * built on the first call to partNumberTable and kept for the rest of the program's run.
 */
#include "core/protocol/PartNumber.h"

#include <string_view>

namespace core::protocol {

namespace {

struct Board {
    uint8_t code;
    std::string_view base;
    char revision;
};

struct Product {
    uint8_t code;
    char digit;
    std::string_view type;
};

constexpr std::array<Board, 5> boards{{
    {0x2A, "73912600", 'A'},
    {0x2B, "73912600", 'B'},
    {0x0A, "73912700", 'A'},
    {0x0B, "73912700", 'B'},
    {0x1E, "73912800", 'E'},
}};

constexpr std::array<Product, 6> products{{
    {0x00, '0', "MB"},
    {0x01, '0', "SB"},
    {0x04, '0', "SB4"},
    {0x10, '1', "MB"},
    {0x11, '1', "SB"},
    {0x14, '1', "SB4"},
}};

// Five boards times six products fill all 30 entries, so no entry is left at its default.
static_assert(boards.size() * products.size() == PART_NUMBER_COUNT);

std::array<PartNumberEntry, PART_NUMBER_COUNT> buildTable() {
    std::array<PartNumberEntry, PART_NUMBER_COUNT> table;
    std::size_t i = 0;
    for (const Board& board : boards) {
        for (const Product& product : products) {
            // Board 0x2A with product 0x11 gives code 0x2A11 and the text "73912600" + '-' + 'A' +
            // '1' + '-' + "SB".
            table[i].productCode = static_cast<uint16_t>((board.code << 8) | product.code);
            table[i].text = std::string(board.base) + '-' + board.revision + product.digit + '-' +
                            std::string(product.type);
            ++i;
        }
    }
    return table;
}

} // namespace

const std::array<PartNumberEntry, PART_NUMBER_COUNT>& partNumberTable() {
    static const std::array<PartNumberEntry, PART_NUMBER_COUNT> table = buildTable();
    return table;
}

std::string partNumberText(uint16_t productCode) {
    for (const PartNumberEntry& entry : partNumberTable()) {
        if (entry.productCode == productCode) {
            return entry.text;
        }
    }
    // Empty for a code that no board/product pair yields, such as 0x2A02.
    return {};
}

} // namespace core::protocol
