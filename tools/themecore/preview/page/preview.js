'use strict';
// The page of `themecore preview`: draws the frames the server renders, sends pointer input
// as touches and the controls as commands, and shows the state the server publishes. Tests
// read window.preview: the frame shown, the last state, and idle() for the commands sent.
(() => {
  const token = new URLSearchParams(location.search).get('token') || '';
  const auth = { 'X-Preview-Token': token };
  const $ = (id) => document.getElementById(id);
  const canvas = $('scene');
  const context = canvas.getContext('2d');
  const preview = (window.preview = { shown: null, state: null, framesShown: 0, idle: () => chain });

  // --- Commands, one at a time in the order they were given ---------------------------------
  let chain = Promise.resolve();
  async function post(command) {
    try {
      const response = await fetch('/control', {
        method: 'POST',
        headers: { ...auth, 'Content-Type': 'application/json' },
        body: JSON.stringify(command),
      });
      if (!response.ok) {
        const answer = await response.json().catch(() => ({}));
        $('notice').textContent = answer.error || `refused (${response.status})`;
      }
    } catch (error) {
      connectionLost();
    }
  }
  function send(command) {
    chain = chain.then(() => post(command));
    return chain;
  }
  // Touches go out in batches: what came in while one was on its way goes with the next.
  let pendingTouches = [];
  let touchBatchQueued = false;
  function sendTouch(event) {
    pendingTouches.push(event);
    if (touchBatchQueued) return;
    touchBatchQueued = true;
    chain = chain.then(() => {
      touchBatchQueued = false;
      const events = pendingTouches;
      pendingTouches = [];
      return post({ type: 'touches', events });
    });
  }

  // --- Pointers on the picture are touches, in scene pixels from the top-left ----------------
  const touchIds = new Map();
  function scenePoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = ((event.clientX - box.left) * canvas.width) / box.width;
    const y = ((event.clientY - box.top) * canvas.height) / box.height;
    return { x: Math.min(Math.max(x, 0), canvas.width), y: Math.min(Math.max(y, 0), canvas.height) };
  }
  function touch(action, event) {
    const id = touchIds.get(event.pointerId);
    if (id === undefined) return;
    const point = scenePoint(event);
    sendTouch({ action, id, x: point.x, y: point.y });
    event.preventDefault();
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    const used = new Set(touchIds.values());
    let id = 0;
    while (used.has(id)) id += 1;
    touchIds.set(event.pointerId, id);
    canvas.setPointerCapture(event.pointerId);
    touch('down', event);
  });
  canvas.addEventListener('pointermove', (event) => touch('move', event));
  for (const [type, action] of [['pointerup', 'up'], ['pointercancel', 'cancel']]) {
    canvas.addEventListener(type, (event) => {
      touch(action, event);
      touchIds.delete(event.pointerId);
    });
  }

  // --- Controls -------------------------------------------------------------------------------
  $('play').addEventListener('click', () => send({ type: preview.state && preview.state.playing ? 'pause' : 'play' }));
  $('step').addEventListener('click', () => send({ type: 'step' }));
  $('speed').addEventListener('change', () => send({ type: 'speed', value: Number($('speed').value) }));
  const seekTo = (seconds) => send({ type: 'seek', time: Number(seconds) });
  $('seek').addEventListener('click', () => seekTo($('seek-time').value));
  $('scrub').addEventListener('change', () => seekTo($('scrub').value));
  $('stop').addEventListener('click', () => send({ type: 'stop' }));
  $('record').addEventListener('click', () => send({ type: 'record', on: !(preview.state && preview.state.recording) }));
  $('battery').addEventListener('input', () => ($('battery-level').value = $('battery').value));
  $('device-clock').addEventListener('change', () => ($('clock').disabled = $('device-clock').checked));
  $('apply').addEventListener('click', () => {
    $('notice').textContent = '';
    const clock = $('clock').value;
    send({
      type: 'settings',
      options: {
        '--size': $('size').value,
        '--lock-type': $('lock-type').value,
        '--time': $('device-clock').checked || !clock ? '' : clock.length === 16 ? clock + ':00' : clock,
        '--battery': $('battery-set').checked ? $('battery').value + ($('charging').checked ? ',charging' : '') : '',
      },
    });
  });
  document.addEventListener('keydown', (event) => {
    if (event.target.closest('input, select, textarea')) return;
    if (event.key === ' ') {
      $('play').click();
      event.preventDefault();
    } else if (event.key === 'ArrowRight') {
      $('step').click();
    }
  });
  $('download').href = '/touches?token=' + encodeURIComponent(token);

  // --- State ----------------------------------------------------------------------------------
  let settingsShownFor = -1;
  function showSettings(state) {
    const options = state.options || {};
    const size = options['--size'] || `${state.width}x${state.height}`;
    if (![...$('size').options].some((o) => o.value === size)) $('size').add(new Option(size.replace('x', ' × '), size));
    $('size').value = size;
    $('lock-type').value = options['--lock-type'] || '';
    $('device-clock').checked = !options['--time'];
    $('clock').disabled = !options['--time'];
    if (options['--time']) $('clock').value = options['--time'];
    const battery = options['--battery'];
    $('battery-set').checked = !!battery;
    if (battery) {
      const [level, charging] = battery.split(',');
      $('battery').value = level;
      $('battery-level').value = level;
      $('charging').checked = !!charging && charging !== 'false' && charging !== '0';
    }
  }
  function show(state) {
    preview.state = state;
    $('theme').textContent = state.theme;
    $('play').textContent = state.playing ? 'Pause' : 'Play';
    $('speed').value = String(state.speed);
    $('seek-progress').textContent = state.seeking ? `seeking… ${Math.round(state.seekProgress * 100)} %` : '';
    $('scrub').max = Math.max(60, Math.ceil(state.time + 10));
    if (settingsShownFor !== state.generation) {
      settingsShownFor = state.generation;
      showSettings(state);
    }
    if (state.notice) $('notice').textContent = state.notice;
    $('record').setAttribute('aria-pressed', String(state.recording));
    $('record').textContent = state.recording ? '■ Stop recording' : '● Record touches';
    $('recorded').textContent = `${state.recordedEvents} events` + (state.recordFile ? ` → ${state.recordFile}` : '');
    $('replay').textContent = state.replay;
    const build = $('build');
    build.className = state.built ? '' : 'failed';
    build.textContent = state.built
      ? `build ${state.generation}: ${state.errors.length} error lines, ${state.lint.length} lint findings`
      : `build ${state.generation} failed: the last good picture stays`;
    const list = $('messages');
    list.replaceChildren();
    for (const line of state.errors) {
      const item = document.createElement('li');
      item.className = 'error';
      item.textContent = line;
      list.append(item);
    }
    for (const finding of state.lint) {
      const item = document.createElement('li');
      item.className = finding.severity;
      item.textContent = `${finding.file}:${finding.line}: ${finding.severity}: ${finding.message}`;
      list.append(item);
    }
  }
  async function refreshState() {
    const response = await fetch('/state', { headers: auth, cache: 'no-store' });
    if (response.ok) show(await response.json());
  }

  // --- Frames: ask for the first one newer than the one shown, draw it, ask again ------------
  function connectionLost() {
    $('connection').textContent = 'the preview has stopped';
    $('connection').className = 'lost';
  }
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function frames() {
    let after = 0;
    let stateVersion = -1;
    let failures = 0;
    for (;;) {
      let response;
      try {
        response = await fetch('/frame?after=' + after, { headers: auth, cache: 'no-store' });
        failures = 0;
      } catch (error) {
        failures += 1;
        if (failures >= 3) return connectionLost();
        await pause(300);
        continue;
      }
      if (response.status === 403) return connectionLost();
      if (response.status === 200) {
        const blob = await response.blob();
        const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
          canvas.width = bitmap.width;
          canvas.height = bitmap.height;
        }
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        const header = (name) => response.headers.get(name);
        after = Number(header('X-Frame-Seq'));
        preview.shown = {
          seq: after,
          index: Number(header('X-Frame-Index')),
          time: Number(header('X-Frame-Time')),
          generation: Number(header('X-Frame-Generation')),
          lossless: blob.type === 'image/png',
        };
        preview.framesShown += 1;
        const shown = preview.shown;
        if (document.activeElement !== $('scrub')) $('scrub').value = shown.time;
        $('frame-info').textContent = `frame ${shown.index} · ${shown.time.toFixed(3)} s · build ${shown.generation}` +
          ` · ${canvas.width}×${canvas.height}` + (shown.lossless ? ' · still (lossless)' : '');
      } else if (response.status === 503) {
        await pause(1000);
      } else {
        await response.arrayBuffer().catch(() => null);
      }
      const version = Number(response.headers.get('X-State-Version'));
      if (version !== stateVersion) {
        stateVersion = version;
        await refreshState().catch(() => null);
      }
    }
  }
  refreshState().catch(() => null);
  frames();
})();
