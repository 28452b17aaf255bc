// The store keys of the sound settings. They sit here, below the records, because the
// sound manager reads them; PersistentKeys names them with every other key.
#pragma once
#include <string_view>

namespace Korvane::Core::SoundSettings {

inline constexpr std::string_view SoundEnabled = "sound_enabled";
inline constexpr std::string_view MusicEnabled = "music_enabled";

}  // namespace Korvane::Core::SoundSettings
