#pragma once
// The GLSL sources of the renderer's programs (GLSL 3.30 core, within GLSL ES 3.00). The
// lighting and the fog are worked out at the vertices; the pixels only blend what the
// corners found, with as few texture reads as the look allows.

namespace mh::frontend::shaders {

/// Objects: instanced primitive meshes, lit by the sun, the sky and the nearby lights, fogged.
const char* objectVertex() noexcept;
/// Their pixels: the texture times the lit colour, plus the glint and the fog.
const char* objectFragment() noexcept;
/// Pixels in the colour `vPlain` their corners found, with no read: objects whose texture
/// is the plain one, and the interface's fills, lines and shapes.
const char* plainFragment() noexcept;
/// The terrain: grass and the collider's road and pads from the mask, lit and fogged alike.
const char* terrainVertex() noexcept;
const char* terrainFragment() noexcept;
/// The sky behind everything above the horizon: a gradient of the sky's tint, the sun and
/// turning clouds. Below the horizon nothing of it is drawn: the fog's colour shows there.
const char* skyVertex() noexcept;
/// Its pixels, with the sun's disc worked out at each when `sunInView`.
const char* skyFragment(bool sunInView) noexcept;
/// Blob shadows: soft dark ellipses on the ground under vehicles and characters.
const char* shadowVertex() noexcept;
const char* shadowFragment() noexcept;
/// Particles: camera-facing quads, stretched along their motion.
const char* particleVertex() noexcept;
const char* particleFragment() noexcept;

/// The interface: ImGui's triangles in window pixels, coloured at their corners.
const char* uiVertex() noexcept;
/// Their pixels where they take the font atlas (letters): the colour times the texture;
/// everywhere else the plain fragment shader draws them.
const char* uiFragment() noexcept;

}  // namespace mh::frontend::shaders
