#pragma once
// The GLSL sources of the renderer's programs (GLSL 3.30 core, within GLSL ES 3.00).

namespace mh::frontend::shaders {

/// Objects: instanced primitive meshes, lit by the sun, the sky and the nearby lights, fogged.
const char* objectVertex() noexcept;
const char* objectFragment() noexcept;
/// The terrain: grass and the collider's road and pads from the mask, lit and fogged alike.
const char* terrainVertex() noexcept;
const char* terrainFragment() noexcept;
/// The sky behind everything: a gradient of the sky's tint, the sun and turning clouds.
const char* skyVertex() noexcept;
const char* skyFragment() noexcept;
/// Blob shadows: soft dark ellipses on the ground under vehicles and characters.
const char* shadowFragment() noexcept;
/// Particles: camera-facing quads, stretched along their motion.
const char* particleVertex() noexcept;
const char* particleFragment() noexcept;

}  // namespace mh::frontend::shaders
