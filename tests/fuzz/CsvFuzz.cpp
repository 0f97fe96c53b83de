#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Error.h"
#include "core/Log.h"
#include "data/gamedata/AllRows.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "framework/utils/CSVReader.h"

/// Offers one text to the reader, then as the file of every table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    Log::SetFilter(LogLevel::Off);
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::size_t cellCount = 0;
    for (const CsvRow& row : CSVReader::Read(text)) cellCount += row.CellCount();
    if (cellCount > size) std::abort();

    const TableSource source = [&](std::string_view) { return text; };
    const auto load = [&](auto loader) {
        try {
            loader(source);
        } catch (const ArgumentError&) {
            // The costume tables refuse a slot or a part that they do not know.
        }
    };
#define QM_TABLE(Name, Loader, ...) load(GameDataLoader::Loader);
#define QM_SINGLE_ROW(Name, Loader, Row) load(GameDataLoader::Loader);
#include "data/gamedata/GameTables.inc"

    const LevelOverrideCache levels = GameDataLoader::LoadLevelOverrides(source);
    levels.Find(levels.MaxLevel());
    return 0;
}
