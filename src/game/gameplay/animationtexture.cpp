#include "game/gameplay/animationtexture.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace mh {

void Animationtexture::describe(Describe<Animationtexture>& d) {
  d.field("Animationspeed", &Animationtexture::Animationspeed);
}

void Animationtexture::onStart() {
  if (!gameObject().getComponent<Renderer>())
    log::error("Animationtexture on " + gameObject().path() +
               ": no renderer on its object to scroll");
}

void Animationtexture::onLateUpdate() {
  const float dt = time::deltaTime();
  uvOffset = {uvOffset.x + Animationspeed.x * dt, uvOffset.y + Animationspeed.y * dt};
  Renderer* renderer = gameObject().getComponent<Renderer>();
  if (renderer && renderer->enabled()) renderer->material().setTextureOffset("_MainTex", uvOffset);
}

}  // namespace mh
