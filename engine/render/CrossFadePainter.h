#pragma once

namespace engine {

// Makes every TransitionCrossFade blend its two scenes for real: each scene is drawn into a
// render target of the screen's size and the outgoing picture fades out over the incoming
// one. Installed by Renderer::create; the targets are made on the first cross-fade.
void installCrossFadePainter();

}  // namespace engine
