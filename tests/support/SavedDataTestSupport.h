// Shared values for the saved-data tests: the stored form of the defaults, and printing a record.
#pragma once

#include "persistence/SavedData.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

// The XML text of the defaults, byte for byte.
inline const std::string DefaultRecordXml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                            "<SavedData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                            "  <SoundBGMOn>true</SoundBGMOn>\n"
                                            "  <SoundSFXOn>true</SoundSFXOn>\n"
                                            "  <BestScore>0</BestScore>\n"
                                            "  <UserName>You</UserName>\n"
                                            "  <Rank>-1</Rank>\n"
                                            "  <Level>1</Level>\n"
                                            "</SavedData>";

// The first-run entry under the default passphrase, made with the openssl tool from the text
// above held in $XML (318 bytes, no final line feed):
//   KEY=$(printf '%s' TidepoolLantern | openssl dgst -md5 -r | cut -c1-32)
//   printf '%s' "$XML" | openssl enc -des-ede -K "$KEY" -a -A
inline const std::string DefaultRecordEntry =
    "IxBSyaGFFs30mhrs86mg0fuY0L45MRDUiTjb+UEMphnA55zo0laHor1OPp7GJvrf6LvHcysSscvJ1dhKvG0eXuz/"
    "He4AZqOCJ6NaPrVbG5n6"
    "XgphXVmSnwHkojoE9OyFP/6AyKAK+FV+EmX5c2SE/bI3QJHnHFNbk+gISb4dM1c8Q30k/y/wOKn3f+6/"
    "QzXfr27Htj93Bv1GAD9UUuRaPtYZ"
    "EUJyZ+dWmO/ZD/9pxO4iCDlt6TyFEhcfVOAuY/lP3D4VhZKE/TiY79kP/2nE7j/Ot5uyZ/vrFX6tXRDlWM5QXfj2p/"
    "5SNWHU8GUlvH4hhoAu"
    "Rbte54Z9eNX4gzHEJbd9XEvV7URfL8SxvcnGLuBXJiDYha7xj1n+"
    "92WSKqRg7aE3ch4iunJNienx8kqFKUCiwvXl96qi7Eurt1JUkfs=";

// Sixteen bytes, "<SavedData/>" and four NUL bytes, enciphered with no padding added, so the
// last byte reads as padding of length 0, which is invalid:
//   printf '<SavedData/>\0\0\0\0' | openssl enc -des-ede -K "$KEY" -nopad -a -A
inline const std::string BadPaddingEntry = "vU4+nsYm+t8vW/nlJ6WjbA==";

// Sets or clears an environment variable for the life of the object, then puts it back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { _old ? ::setenv(_name.c_str(), _old->c_str(), 1) : ::unsetenv(_name.c_str()); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

inline void PrintTo(const SavedData& record, std::ostream* out) {
    *out << "{BGM " << record.SoundBGMOn() << ", SFX " << record.SoundSFXOn() << ", best "
         << record.BestScore() << ", name \"" << record.UserName() << "\", rank " << record.Rank()
         << ", level " << record.Level() << "}";
}

// A record with every member set, through setters of a record with no save action.
inline SavedData MakeRecord(bool bgm, bool sfx, int64_t best, std::string name, int32_t rank, int32_t level) {
    SavedData record;
    record.SetSoundBGMOn(bgm);
    record.SetSoundSFXOn(sfx);
    record.SetBestScore(best);
    record.SetUserName(std::move(name));
    record.SetRank(rank);
    record.SetLevel(level);
    return record;
}
