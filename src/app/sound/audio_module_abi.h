/* The one door between the program and its sound module: a table of plain C functions handed
   out by one exported function. Nothing of C++ (classes, exceptions, the standard library's
   types) crosses it, so the program and the module need only agree on this file. */
#ifndef ORBILLO_AUDIO_MODULE_ABI_H
#define ORBILLO_AUDIO_MODULE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a function's meaning or the table's layout changes; a module of another
   version is not used. */
#define ORBILLO_AUDIO_ABI_VERSION 3u
#define ORBILLO_AUDIO_ENTRY "orbillo_audio_api"

/* The open audio device with the effects and the tune on it. */
typedef struct OrbilloAudio OrbilloAudio;

/* The first three calls may come from a thread of the program's choosing, one after the other,
   and that thread ends with leave_thread; once it hands the device over, every call comes from
   the program's own thread. Paths are UTF-8; a true result is 1. */
typedef struct OrbilloAudioApi {
    uint32_t abi_version;
    uint32_t table_size;

    /* Opens the default audio device; null when there is none. */
    OrbilloAudio* (*open)(void);
    /* Reads an effect's file ahead of its first play. */
    void (*load_effect)(OrbilloAudio* audio, const char* path);
    /* Reads the headers of the tune's recording (Ogg Vorbis) from memory that stays as it is
       until the device is closed; false when it cannot be played. */
    int (*load_tune)(OrbilloAudio* audio, const void* data, size_t size);
    /* Frees what the audio libraries keep for the calling thread; called last by a thread the
       libraries did not start, before it ends. */
    void (*leave_thread)(void);

    /* Plays the file on the effects' one channel; dropped while an effect plays, silent when
       the file cannot be played. */
    void (*play_effect)(OrbilloAudio* audio, const char* path);
    void (*stop_effect)(OrbilloAudio* audio);
    int (*effect_playing)(OrbilloAudio* audio);

    /* Starts the loaded tune from its beginning, once; false when it cannot start. */
    int (*play_tune)(OrbilloAudio* audio);
    /* Stops the tune and frees its decoder; it does not play again. */
    void (*close_tune)(OrbilloAudio* audio);
    int (*tune_playing)(OrbilloAudio* audio);

    /* Stops everything and closes the device; audio is gone after this. */
    void (*close)(OrbilloAudio* audio);
} OrbilloAudioApi;

typedef const OrbilloAudioApi* (*OrbilloAudioEntry)(void);

/* The module's one exported function, named by ORBILLO_AUDIO_ENTRY. */
const OrbilloAudioApi* orbillo_audio_api(void);

#ifdef __cplusplus
}
#endif

#endif
