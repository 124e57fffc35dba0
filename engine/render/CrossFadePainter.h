#pragma once

namespace engine {

class Renderer;

// Makes every TransitionCrossFade blend its two scenes for real: the outgoing scene is drawn
// into a render target of the screen's size and fades out as one picture over the incoming
// scene, which is drawn straight onto the screen. Installed by Renderer::create; the target is
// made on the first cross-fade, or ahead by prepareCrossFade.
void installCrossFadePainter();

// Between frames, when a cross-fade away from the running scene is known to come: makes the
// target for the screen's size now and draws the running scene into it and it onto the screen
// once (leaving the screen as it was), so that the cross-fade's frames pay for neither.
void prepareCrossFade(Renderer& renderer);

}  // namespace engine
