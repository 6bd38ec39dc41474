#pragma once
// Keeps the sound libraries' own diagnostics off stderr: opening a device that is not there
// (a desktop without a sound card, a virtual display) makes ALSA and OpenAL Soft print a dozen
// lines each. The caller says in one line of its own whether the game has sound.
namespace ampere {

// Call before the first ALC call. Leaves an ALSOFT_LOGLEVEL the user set alone.
void QuietSoundLibraries();

}  // namespace ampere
