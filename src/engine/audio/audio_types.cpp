#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"

namespace mh {

void registerAudioTypes(Registry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace mh
