// Plays the browser build by touch, as a finger on a phone would, and asks the game (app/web/PageProbe.cpp)
// where things are: every wait is on the game's frames or on what it shows, never on the wall clock.
export class TouchPlayer {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async open(context, page) {
    return new TouchPlayer(page, await context.newCDPSession(page));
  }

  // Resolves once the game has drawn `n` more frames.
  async frames(n) {
    const from = await this.page.evaluate(() => Module.snackFrames);
    await this.page.waitForFunction((until) => Module.snackFrames >= until, from + n, { timeout: 60000, polling: 'raf' });
  }

  // Checks `what` every two frames, for at most `frames` frames; throws naming `description` if it never holds.
  async until(what, description, frames = 900) {
    for (let f = 0; f < frames; f += 2) {
      if (await what()) return;
      await this.frames(2);
    }
    throw new Error(`gave up waiting for ${description}`);
  }

  // Resolves once `s` seconds of game time have passed (a paused game's time stands still).
  async seconds(s) {
    const time = () => this.page.evaluate(() => Module._snack_game_time());
    const until = (await time()) + s;
    await this.until(async () => (await time()) >= until, `${s} s of game time`, Math.ceil(s * 60 * 4) + 60);
  }

  // An object by path, as scenarios name it: {state: 0 none, 1 inactive, 2 active; x, y in CSS pixels of
  // the page; worldX, worldZ}.
  object(path) {
    return this.page.evaluate((path) => {
      const size = lengthBytesUTF8(path) + 1, text = _malloc(size);
      stringToUTF8(path, text, size);
      const at = _snack_probe_object(text) >> 3;
      _free(text);
      const c = Module.canvas;
      return { state: HEAPF64[at], x: HEAPF64[at + 1] * c.clientWidth / c.width,
               y: (c.height - HEAPF64[at + 2]) * c.clientHeight / c.height, worldX: HEAPF64[at + 3], worldZ: HEAPF64[at + 4] };
    }, path);
  }
  async active(path) { return (await this.object(path)).state === 2; }
  text(path) {
    return this.page.evaluate((path) => {
      const size = lengthBytesUTF8(path) + 1, text = _malloc(size);
      stringToUTF8(path, text, size);
      const found = UTF8ToString(_snack_probe_text(text));
      _free(text);
      return found;
    }, path);
  }
  player() {
    return this.page.evaluate(() => {
      const at = _snack_probe_player() >> 3;
      return HEAPF64[at] ? { x: HEAPF64[at + 1], y: HEAPF64[at + 2], z: HEAPF64[at + 3] } : null;
    });
  }

  touch(type, x, y) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  }

  // A finger down and up at a point, each read in a frame of its own.
  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await this.frames(1);
    await this.touch('touchEnd');
    await this.frames(2);
  }

  // Taps the middle of a shown object; one whose middle is off the screen cannot be tapped by a finger.
  async tapObject(path) {
    await this.until(() => this.active(path), `${path} to be shown`);
    const o = await this.object(path);
    const { width, height } = this.page.viewportSize();
    if (o.x < 0 || o.y < 0 || o.x >= width || o.y >= height)
      throw new Error(`${path} has its middle off the ${width}x${height} screen, at ${Math.round(o.x)},${Math.round(o.y)}`);
    await this.tap(o.x, o.y);
  }

  // Holds a finger low on the screen and pushes it the way the character should go (right is +x, up the
  // screen is +z) until the character stands on the object, as the scenarios' walkto does.
  async walkTo(path, frames = 1800) {
    const { width, height } = this.page.viewportSize();
    const anchor = { x: 0.5 * width, y: 0.7 * height }, reach = 0.1 * height;
    await this.touch('touchStart', anchor.x, anchor.y);
    await this.frames(1);
    try {
      for (let f = 0; f < frames; f += 2) {
        const [p, t] = [await this.player(), await this.object(path)];
        if (!p || !t.state) throw new Error(`no character or no ${path} to walk to`);
        const dx = t.worldX - p.x, dz = t.worldZ - p.z, d = Math.hypot(dx, dz);
        if (d <= 0.15) return;
        await this.touch('touchMove', anchor.x + (dx / d) * reach, anchor.y - (dz / d) * reach);
        await this.frames(2);
      }
      throw new Error(`the character never reached ${path}`);
    } finally {
      await this.touch('touchEnd');
      await this.frames(2);
    }
  }
}
