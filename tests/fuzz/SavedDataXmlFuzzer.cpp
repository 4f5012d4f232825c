// Fuzzes the XML reader of the saved data on plain documents, so that the element and value
// parsing is reached without the cipher in the way. A document that reads as a record must
// write and read back as the same record: a restart never changes what was loaded.
#include "persistence/XMLHelper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = XMLHelper::Deserialize<SavedData>(text);
    if (!decoded) {
        if (decoded.failure == DecodeFailure::None || decoded.reason.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string written = XMLHelper::Serialize(*decoded.value);
    const auto reread = XMLHelper::Deserialize<SavedData>(written);
    if (!reread || !(*reread.value == *decoded.value) || XMLHelper::Serialize(*reread.value) != written) {
        std::abort();
    }
    return 0;
}
