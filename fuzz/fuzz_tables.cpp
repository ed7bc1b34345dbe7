// libFuzzer target for the table files: the song, shop and achievement tables as the data folder
// holds them (and as downloads bring them), and the translation table's cell splitting. A row the
// song catalogue takes has a song path that passes the path gate, and is written back to a line
// that reads as the same row. The first byte picks the reading; the rest is the file.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/Achievement.h"
#include "core/ShopItem.h"
#include "core/Song.h"
#include "core/SongPath.h"
#include "data/CSVReader.h"
#include "data/TableFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using fuzz::Check;

void SongRows(const TableFile::Rows& rows) {
    for (const auto& cells : rows) {
        const auto song = Song::FromCells(cells);
        if (!song || !song->Refusal().empty()) continue;
        Check(SongPath::IsValid(song->Path));
        const std::string line = song->ToCsvLine();
        const TableFile::Rows again = TableFile::TextRows(std::string(Song::CsvHeader) + "\n" + line + "\n");
        Check(again.size() == 1);
        const auto reread = Song::FromCells(again[0]);
        Check(reread && reread->Path == song->Path && reread->ToCsvLine() == line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const TableFile::Rows rows = TableFile::TextRows(text);
    switch (data[0] % 4) {
    case 0: SongRows(rows); break;
    case 1:
        for (const auto& cells : rows) (void)ShopItem::FromCells(cells);
        break;
    case 2:
        for (const auto& cells : rows) (void)Achievement::FromCells(cells);
        break;
    default:
        for (const bool commas : {true, false}) {
            const CSVReader::Grid grid = CSVReader::SplitCsvGrid(text, commas);
            for (std::size_t row = 0; row < grid.rows(); ++row) {
                for (std::size_t column = 0; column < grid.columns(); ++column) (void)grid.Find(column, row);
            }
            Check(!grid.At(grid.columns(), 0).has_value());
        }
        break;
    }
    return 0;
}
