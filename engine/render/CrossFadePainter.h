#pragma once

namespace engine {

class Renderer;

// Makes every TransitionCrossFade blend its two scenes for real: each scene is drawn into a
// render target of the screen's size and the outgoing picture fades out over the incoming
// one. Installed by Renderer::create; the targets are made on the first cross-fade, or ahead
// by prepareCrossFade.
void installCrossFadePainter();

// Between frames, when a cross-fade is known to come: makes the targets for the screen's size
// now and has the renderer draw one once, so that the cross-fade's first frame pays for neither.
void prepareCrossFade(Renderer& renderer);

}  // namespace engine
