// The page's side of the web player (an Emscripten JavaScript library): the main window and
// its controls as DOM elements, images as ImageData, the modal dialog and the message box as
// <dialog>s, timers from setInterval, sound through Web Audio, and the package the page
// carries or the user chooses.
//
// The program sleeps (Asyncify) in slideshow_js_wait_event while it has nothing to do. Every
// handler here only queues an event and wakes it: the page never calls into the program.
//
// WebEventKind, ControlKind, ControlStyle, KeyCode, dialogOk, dialogCancel and noControlId
// are the C++ headers' own, written in front of this library at build time.

var SlideShowPage = {
  $SS__postset: 'SS.pageLoaded();',
  $SS: {
    events: [],
    waiter: null,
    timers: {},
    timerQueued: {},
    images: {},
    nextImage: 1,
    controls: {},
    items: {},
    dialog: null,
    message: null,
    windowElement: null,
    frame: null,
    overlay: null,
    activated: false,
    source: null,
    pageTitle: '',
    embeddedTaken: false,
    contexts: {},
    devices: {},
    nextDevice: 1,
    faceColor: '#c0c0c0',
    // Dialog units of an 8-point MS Sans Serif dialog, in pixels.
    unitX: 1.5,
    unitY: 1.625,
    // The buttons' accessible names by the bitmap they show (the play/stop button's name is
    // what a press does now).
    bitmapNames: {107: 'Stop', 108: 'Play', 109: 'Previous slide', 110: 'Next slide', 111: 'Settings'},
    imageNames: {},
    // The dialog's edits and trackbars, named by the labels beside them.
    itemNames: {1002: 'Full screen width', 1008: 'Full screen height', 1003: 'Delay in seconds',
                1009: 'Default width', 1010: 'Default height', 1005: 'Custom width',
                1006: 'Custom height', 1030: 'Red', 1034: 'Green', 1033: 'Blue'},

    // Texts come as UTF-8: the program has applied the text rule to them.
    text: function(pointer, length) {
      return new TextDecoder('utf-8').decode(HEAPU8.subarray(pointer, pointer + length));
    },

    push: function(event) {
      SS.events.push(event);
      if (SS.waiter) {
        var waiter = SS.waiter;
        SS.waiter = null;
        waiter();
      }
    },

    writeEvent: function(pointer, event) {
      if (event.kind === WebEventKind.Timer) {
        SS.timerQueued[event.a] = false;
        var recording = SS.recording();  // for the tests: the ticks the program has taken
        if (recording) ++recording.ticks;
      }
      HEAP32[pointer >> 2] = event.kind;
      HEAP32[(pointer >> 2) + 1] = event.a || 0;
      HEAP32[(pointer >> 2) + 2] = event.b || 0;
      HEAP32[(pointer >> 2) + 3] = 0;
    },

    element: function(tag, className, parent) {
      var element = document.createElement(tag);
      if (className) element.className = className;
      if (parent) parent.appendChild(element);
      return element;
    },

    place: function(element, x, y, width, height) {
      element.style.left = x + 'px';
      element.style.top = y + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },

    // A dialog item with a box to tick: a check box or a radio button.
    checkable: function(item) {
      return Boolean(item && item.input &&
                     (item.kind === ControlKind.CheckBox || item.kind === ControlKind.RadioButton));
    },

    // On a touch screen the button row is drawn at touch size: its controls grow by rowScale
    // and everything below it moves down by the extra height. The program keeps its 18-pixel
    // row; the page maps its positions.
    rowHeight: 18,
    rowScale: 1,
    extraHeight: function() { return Math.round(SS.rowHeight * (SS.rowScale - 1)); },
    placeControl: function(control) {
      var r = control.rect, k = SS.rowScale, element = control.element;
      if (k === 1) {
        SS.place(element, r[0], r[1], r[2], r[3]);
      } else if (r[1] < SS.rowHeight) {
        // The caption reaches the window's right edge: it keeps it.
        var left = Math.round(r[0] * k), right = r[0] + r[2];
        var end = right >= (SS.clientWidth || 0) ? right : Math.round(right * k);
        SS.place(element, left, Math.round(r[1] * k), Math.max(0, end - left), Math.round(r[3] * k));
      } else {
        SS.place(element, r[0], r[1] + SS.extraHeight(), r[2], r[3]);
      }
      if (!control.canvas) element.style.lineHeight = element.style.height;
    },

    // Menu mnemonics ("&Cancel") are not shown.
    label: function(text) { return text.replace(/&(.)/g, '$1'); },

    pageLoaded: function() {
      if (typeof document === 'undefined') return;
      // The page's title is the show's; the window's title replaces it once the show is open.
      SS.pageTitle = document.title;
      var style = document.createElement('style');
      style.textContent = [
        'html,body{margin:0;height:100%;overflow:hidden;background:#000;font:11px sans-serif}',
        '.ss-page{position:fixed;inset:0;display:flex;align-items:center;justify-content:center}',
        '.ss-frame{position:relative;overflow:hidden}',
        '.ss-window{position:absolute;left:0;top:0;transform-origin:0 0;background:#fff;overflow:hidden}',
        '.ss-control{position:absolute;overflow:hidden;box-sizing:border-box}',
        '.ss-button{padding:0;margin:0;border:2px outset #e0e0e0;background:#c0c0c0;display:flex;align-items:center;justify-content:center}',
        '.ss-button:active{border-style:inset}',
        '.ss-text{background:#c0c0c0;color:#000;white-space:nowrap;padding:0 2px}',
        '.ss-ellipsis{text-overflow:ellipsis}',
        '.ss-fullscreen{position:fixed;right:6px;bottom:6px;z-index:5;opacity:.6;font-size:14px}',
        '.ss-fullscreen:hover{opacity:1}',
        '.ss-overlay{position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;align-items:center;justify-content:center;background:rgba(0,0,0,.55);color:#fff;font-size:28px;cursor:pointer}',
        '.ss-overlay small{font-size:14px;margin-top:8px}',
        '.ss-picker{position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:12px;color:#ddd;font-size:16px}',
        '.ss-picker.ss-dragging{background:#234}',
        '.ss-progress{position:fixed;inset:0;z-index:20;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:10px;background:#000;color:#ddd;font-size:16px}',
        '.ss-progress-bar{width:min(420px,80vw);height:10px;border:1px solid #888}',
        '.ss-progress-bar div{height:100%;width:0;background:#4a8ad8}',
        '.ss-dialog{padding:0;border:2px outset #e0e0e0;background:#c0c0c0;color:#000;font:11px sans-serif}',
        '.ss-dialog::backdrop{background:rgba(0,0,0,.2)}',
        '.ss-caption{display:flex;justify-content:space-between;align-items:center;background:#000080;color:#fff;font-weight:bold;padding:2px 3px}',
        '.ss-caption button{font-size:10px;padding:0 4px}',
        '.ss-body{position:relative}',
        '.ss-item{position:absolute;box-sizing:border-box;margin:0;font:11px sans-serif}',
        '.ss-item input[type=checkbox],.ss-item input[type=radio]{margin:0 4px 0 0;vertical-align:middle}',
        // A group box lies over the items in it: clicks go through it.
        'fieldset.ss-item{border:2px groove #eee;padding:0;pointer-events:none}',
        'fieldset.ss-item legend{padding:0 2px;margin-left:6px}',
        '.ss-vertical{writing-mode:vertical-lr;direction:ltr}',
        '.ss-sunken{border:2px inset #e0e0e0}',
        '.ss-message-text{padding:14px 18px;white-space:pre-wrap;max-width:420px}',
        '.ss-message-buttons{display:flex;gap:8px;justify-content:center;padding:0 12px 12px}',
        '.ss-message-buttons button{min-width:72px}',
        // The picture's canvas has the device's pixels; it is shown at the control's size.
        '#ss-control-1 canvas{width:100%;height:100%}',
        '#ss-window{touch-action:none}',
        '.ss-whole-caption{position:absolute;left:0;right:0;bottom:0;z-index:3;padding:6px 8px;' +
            'background:rgba(0,0,0,.75);color:#fff;font-size:14px;white-space:pre-wrap;' +
            'overflow-wrap:anywhere;max-height:60%;overflow:auto}'
      ].join('\n');
      if (!document.documentElement.lang) document.documentElement.lang = 'en';
      document.head.appendChild(style);
      if (window.matchMedia && matchMedia('(pointer: coarse)').matches) SS.rowScale = 44 / SS.rowHeight;
      var activate = function(event) {
        // The touch that starts the show is not also a tap or swipe on it.
        if (!SS.activated) SS.startedAt = event.timeStamp;
        SS.activate();
      };
      window.addEventListener('pointerdown', activate, true);
      window.addEventListener('keydown', function(event) {
        if (!SS.activated) {
          SS.activate();
          event.preventDefault();
          event.stopImmediatePropagation();
        }
      }, true);
      document.addEventListener('keydown', function(event) { SS.key(event); });
      SS.watchGestures();
      window.addEventListener('resize', function() { SS.fit(); SS.displayChanged(); });
      document.addEventListener('fullscreenchange', function() { SS.fit(); SS.displayChanged(); });
    },

    // A resize, a turn or full screen coming or going: the program lays the show out again,
    // once the page has settled (a resize by dragging sends many).
    displayChanged: function() {
      if (SS.displayTimer) clearTimeout(SS.displayTimer);
      SS.displayTimer = setTimeout(function() {
        SS.displayTimer = null;
        if (SS.windowElement) SS.push({kind: WebEventKind.DisplayChange, a: document.fullscreenElement ? 1 : 0});
      }, 100);
    },

    // Touch: a swipe left or right goes to the next or previous slide (as the arrow keys), a
    // tap on the picture plays or stops the show (as Space). Touch events, not pointer events:
    // the browser cancels a touch pointer once it takes the movement for a pan.
    watchGestures: function() {
      var start = null;
      document.addEventListener('touchstart', function(event) {
        // The pointer and touch events of one touch carry the same time.
        var skip = SS.startedAt !== undefined && Math.abs(event.timeStamp - SS.startedAt) < 5;
        var target = event.target;
        start = null;
        if (skip || event.touches.length !== 1 || SS.dialog || SS.message || !SS.windowElement ||
            !SS.windowElement.contains(target)) {
          return;
        }
        var touch = event.touches[0];
        start = {x: touch.clientX, y: touch.clientY, target: target};
      }, {passive: true});
      document.addEventListener('touchcancel', function() { start = null; });
      document.addEventListener('touchend', function(event) {
        if (!start || !event.changedTouches.length) return;
        var touch = event.changedTouches[0];
        var dx = touch.clientX - start.x, dy = touch.clientY - start.y;
        var onPicture = start.target.closest && start.target.closest('#ss-control-1');
        start = null;
        if (Math.abs(dx) >= 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) {
          SS.push({kind: WebEventKind.Key, a: dx < 0 ? KeyCode.Right : KeyCode.Left});
        } else if (onPicture && Math.abs(dx) < 10 && Math.abs(dy) < 10) {
          SS.push({kind: WebEventKind.Key, a: KeyCode.Space});
        }
      });
    },

    // A caption too long for its line, whole over the bottom of the picture until the slide
    // changes.
    showWholeCaption: function(control) {
      var text = control.element.textContent;
      if (!text || control.element.scrollWidth <= control.element.clientWidth || SS.wholeCaption) return;
      SS.wholeCaption = SS.element('div', 'ss-whole-caption', SS.windowElement);
      SS.wholeCaption.id = 'ss-whole-caption';
      SS.wholeCaption.textContent = text;
      SS.wholeCaption.setAttribute('aria-hidden', 'true');  // the live caption says it already
    },
    hideWholeCaption: function() {
      if (SS.wholeCaption) SS.wholeCaption.remove();
      SS.wholeCaption = null;
    },

    // Each context runs only while one of its devices is open: an idle page wakes nothing.
    updateAudio: function(rate) {
      var entry = SS.contexts[rate];
      if (!entry) return;
      var open = false;
      // The contexts' keys are strings, the devices' rates numbers.
      for (var id in SS.devices) open = open || SS.devices[id].rate === +rate;
      if (open && SS.activated) {
        entry.context.resume();
      } else if (!open && entry.context.state === 'running') {
        entry.context.suspend();
      }
    },

    // The first click or key: sound may start now.
    activate: function() {
      SS.activated = true;
      if (SS.overlay) {
        SS.overlay.remove();
        SS.overlay = null;
      }
      for (var rate in SS.contexts) SS.updateAudio(rate);
    },

    // The keys the players know, by their virtual-key codes; the logic decides what they do.
    keyCodes: function() {
      return {' ': KeyCode.Space, 'Enter': KeyCode.Return, 'Escape': KeyCode.Escape,
              'PageUp': KeyCode.PageUp, 'PageDown': KeyCode.PageDown, 'End': KeyCode.End,
              'Home': KeyCode.Home, 'ArrowLeft': KeyCode.Left, 'ArrowUp': KeyCode.Up,
              'ArrowRight': KeyCode.Right, 'ArrowDown': KeyCode.Down, 'F11': KeyCode.F11};
    },
    key: function(event) {
      if (!SS.windowElement || SS.dialog || SS.message || event.altKey || event.ctrlKey ||
          event.metaKey) {
        return;
      }
      // A focused button takes Space and Enter as its own click.
      var target = event.target;
      if ((event.key === ' ' || event.key === 'Enter') && target instanceof HTMLButtonElement) return;
      var code = SS.keyCodes()[event.key];
      // A letter is its capital's character code ('S').
      if (code === undefined && /^[a-zA-Z0-9]$/.test(event.key)) code = event.key.toUpperCase().charCodeAt(0);
      if (code === undefined) return;
      event.preventDefault();
      SS.push({kind: WebEventKind.Key, a: code});
    },

    // The window keeps its size in pixels; on a smaller page it is scaled down, keeping its
    // proportions.
    fit: function() {
      if (!SS.windowElement) return;
      var width = SS.clientWidth, height = SS.clientHeight + SS.extraHeight();
      var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
      SS.windowElement.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      SS.frame.style.width = Math.floor(width * scale) + 'px';
      SS.frame.style.height = Math.floor(height * scale) + 'px';
    },

    // The page in full screen (on phones turned to landscape where the browser allows it),
    // or back. A refusal is reported as a display change, which puts the show back.
    setFullScreen: function(on) {
      var root = document.documentElement;
      if (on && !document.fullscreenElement && root.requestFullscreen) {
        root.requestFullscreen().then(function() {
          if (screen.orientation && screen.orientation.lock) {
            screen.orientation.lock('landscape').catch(function() {});
          }
        }, function() { SS.displayChanged(); });
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      }
    },

    fade: null,  // the cross-fade running now

    // The opacity of a running fade's canvas at this moment.
    fadeOpacity: function(fade) {
      return Math.max(0, 1 - (performance.now() - fade.start) / fade.duration);
    },

    endCrossFade: function() {
      var fade = SS.fade;
      if (!fade) return;
      SS.fade = null;
      if (fade.animation) fade.animation.cancel();
      fade.canvas.remove();
    },

    drawImage: function(control) {
      var image = control.image ? SS.images[control.image] : null;
      var canvas = control.canvas;
      if (!image) {
        canvas.width = 0;
        canvas.height = 0;
        return;
      }
      canvas.width = image.width;
      canvas.height = image.height;
      // Every image the backend makes is opaque (bitmaps without masks). An opaque canvas
      // lets the compositor skip what lies beneath it, which a cross-fade halves the cost of.
      canvas.getContext('2d', {alpha: false}).putImageData(image, 0, 0);
      if (control.rect && control.rect[1] < SS.rowHeight && SS.rowScale !== 1) {
        // The artwork grows with a touch-sized row.
        canvas.style.width = Math.round(image.width * SS.rowScale) + 'px';
        canvas.style.height = Math.round(image.height * SS.rowScale) + 'px';
      }
      var name = SS.imageNames[control.image];
      if (name && control.element && control.element.tagName === 'BUTTON') {
        control.element.setAttribute('aria-label', name);
        control.element.title = name;
      }
    },

    makeImageHolder: function(element) {
      var canvas = document.createElement('canvas');
      canvas.width = 0;
      canvas.height = 0;
      canvas.style.display = 'block';
      element.appendChild(canvas);
      return canvas;
    },

    // The processor that plays the devices' buffers on the audio thread: each buffer comes
    // as a message and goes back as one once it has been played.
    workletSource: [
      'class SlideShowOutput extends AudioWorkletProcessor {',
      '  constructor() {',
      '    super();',
      '    this.queues = {};',
      '    this.port.onmessage = (event) => {',
      '      const m = event.data;',
      '      if (m.reset) { delete this.queues[m.device]; return; }',
      '      (this.queues[m.device] = this.queues[m.device] || []).push(m);',
      '      m.position = 0;',
      '    };',
      '  }',
      '  process(inputs, outputs) {',
      '    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];',
      '    let filled = 0;',
      '    for (const device in this.queues) {',
      '      const queue = this.queues[device];',
      '      while (filled < left.length && queue.length) {',
      '        const chunk = queue[0];',
      '        const count = Math.min(left.length - filled, chunk.frames - chunk.position);',
      '        const end = chunk.position + count;',
      '        left.set(chunk.left.subarray(chunk.position, end), filled);',
      '        if (right !== left) right.set(chunk.right.subarray(chunk.position, end), filled);',
      '        filled += count;',
      '        chunk.position = end;',
      '        if (chunk.position >= chunk.frames) {',
      '          queue.shift();',
      '          this.port.postMessage({device: chunk.device, header: chunk.header, generation: chunk.generation});',
      '        }',
      '      }',
      '      if (filled > 0) break;',
      '    }',
      '    left.fill(0, filled);',
      '    if (right !== left) right.fill(0, filled);',
      '    return true;',
      '  }',
      '}',
      "registerProcessor('slideshow-output', SlideShowOutput);"
    ].join('\n'),

    // One context per sample rate, so that no clip is resampled by the page. Its output is an
    // AudioWorklet; where there is none (or it can't be loaded), a ScriptProcessor on the
    // page's thread plays the same queues.
    audioContext: function(rate) {
      var entry = SS.contexts[rate];
      if (entry) return entry;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      var context;
      try {
        // A slide show needs no low latency: larger device buffers wake the page less often.
        context = new Context({sampleRate: rate, latencyHint: 'playback'});
      } catch (e) {
        return null;
      }
      entry = {context: context, node: null, worklet: false, pending: []};
      SS.contexts[rate] = entry;
      var useScriptProcessor = function() {
        // At 4096 frames a call, about ten calls a second.
        entry.node = context.createScriptProcessor(4096, 0, 2);
        entry.node.onaudioprocess = function(event) { SS.fillAudio(rate, event.outputBuffer); };
        entry.node.connect(context.destination);
        entry.pending = [];
      };
      if (context.audioWorklet && window.AudioWorkletNode && !window.slideshowNoWorklet) {
        // A page opened from a file has an opaque origin: a blob: module counts as another
        // origin's there, a data: module does not.
        var url = 'data:text/javascript;charset=utf-8,' + encodeURIComponent(SS.workletSource);
        context.audioWorklet.addModule(url).then(function() {
          entry.node = new AudioWorkletNode(context, 'slideshow-output',
                                            {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2]});
          entry.node.port.onmessage = function(event) { SS.workletDone(event.data); };
          entry.node.connect(context.destination);
          entry.worklet = true;
          entry.pending.forEach(function(message) {
            var transfer = [message.left.buffer];
            if (message.right !== message.left) transfer.push(message.right.buffer);
            entry.node.port.postMessage(message, transfer);
          });
          entry.pending = [];
        }, function(error) {
          console.warn('AudioWorklet not loaded: ' + error);
          useScriptProcessor();
        });
      } else {
        useScriptProcessor();
      }
      if (SS.activated) context.resume();
      return entry;
    },

    // Hands a written buffer to the worklet (once it is loaded); the ScriptProcessor reads
    // the device's queue itself.
    // The worklet gets the samples as they are played, one float array per side, so that
    // the audio thread only copies them.
    sendToWorklet: function(device, chunk) {
      var entry = SS.contexts[device.rate];
      if (entry.node && !entry.worklet) return;
      var frames = chunk.frames, channels = device.channels, samples = chunk.samples;
      var left = new Float32Array(frames), right = channels > 1 ? new Float32Array(frames) : left;
      for (var i = 0; i < frames; ++i) {
        left[i] = samples[i * channels] / 32768;
        if (channels > 1) right[i] = samples[i * channels + 1] / 32768;
      }
      var message = {device: device.id, header: chunk.header, generation: device.generation,
                     frames: frames, left: left, right: right};
      var transfer = channels > 1 ? [left.buffer, right.buffer] : [left.buffer];
      if (entry.worklet) {
        entry.node.port.postMessage(message, transfer);
      } else {
        entry.pending.push(message);
      }
    },

    workletDone: function(message) {
      var device = SS.devices[message.device];
      // A buffer of before a reset was returned by the reset already.
      if (!device || message.generation !== device.generation || !device.queue.length) return;
      var chunk = device.queue.shift();
      SS.push({kind: WebEventKind.WaveDone, a: device.id, b: chunk.header});
    },

    resetWorklet: function(device) {
      var entry = SS.contexts[device.rate];
      ++device.generation;
      if (entry.worklet) {
        entry.node.port.postMessage({reset: true, device: device.id});
      } else {
        entry.pending = entry.pending.filter(function(message) { return message.device !== device.id; });
      }
    },

    fillAudio: function(rate, output) {
      var left = output.getChannelData(0), right = output.getChannelData(1);
      var frames = left.length, filled = 0;
      for (var id in SS.devices) {
        var device = SS.devices[id];
        if (device.rate !== rate) continue;
        while (filled < frames && device.queue.length) {
          var chunk = device.queue[0], samples = chunk.samples, channels = device.channels;
          var count = Math.min(frames - filled, chunk.frames - chunk.position);
          for (var i = 0; i < count; ++i) {
            var at = (chunk.position + i) * channels;
            left[filled + i] = samples[at] / 32768;
            right[filled + i] = samples[at + channels - 1] / 32768;
          }
          filled += count;
          chunk.position += count;
          if (chunk.position >= chunk.frames) {
            device.queue.shift();
            SS.push({kind: WebEventKind.WaveDone, a: device.id, b: chunk.header});
          }
        }
        if (filled > 0) break;
      }
      left.fill(0, filled);
      right.fill(0, filled);
    },

    // Takes the WaveDone events of a device out of the queue; their headers, in order.
    takeWaveEvents: function(id) {
      var headers = [];
      SS.events = SS.events.filter(function(event) {
        if (event.kind === WebEventKind.WaveDone && event.a === id) {
          headers.push(event.b);
          return false;
        }
        return true;
      });
      return headers;
    },

    showMessage: function(text, caption, buttons) {
      var box = SS.element('dialog', 'ss-dialog');
      box.id = 'ss-message';
      var title = SS.element('div', 'ss-caption', box);
      title.textContent = caption;
      SS.element('div', 'ss-message-text', box).textContent = text;
      var row = SS.element('div', 'ss-message-buttons', box);
      buttons.forEach(function(button) {
        var element = SS.element('button', '', row);
        element.textContent = button.text;
        element.addEventListener('click', function() {
          box.close();
          box.remove();
          SS.message = null;
          button.action();
        });
      });
      box.addEventListener('cancel', function(event) { event.preventDefault(); });
      document.body.appendChild(box);
      SS.message = box;
      box.showModal();
      row.firstChild.focus();
    },

    // The package is read in pieces through a source: {size, read(offset, length) giving a
    // promise of the bytes, prefetch(offset, length)}. The program reads the header and the
    // table, then each slide's record when it needs it.

    // While bytes the program waits for are still on their way: the title and a bar.
    progress: function(fraction, what) {
      var box = document.getElementById('ss-progress');
      if (!box) {
        box = SS.element('div', 'ss-progress', document.body);
        box.id = 'ss-progress';
        SS.element('div', 'ss-progress-title', box);
        SS.element('div', 'ss-progress-bar', box).appendChild(document.createElement('div'));
        SS.element('small', 'ss-progress-text', box);
      }
      box.querySelector('.ss-progress-title').textContent = SS.pageTitle;
      box.querySelector('.ss-progress-bar div').style.width =
          Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
      box.querySelector('.ss-progress-text').textContent = what;
    },
    progressDone: function() {
      var box = document.getElementById('ss-progress');
      if (box) box.remove();
    },

    decodeBase64: function(text) {
      text = text.trim();
      if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
      var binary = atob(text), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },

    // Copies the parts of the blocks ([{offset, bytes}]) that cover [offset, offset + length).
    gather: function(blocks, offset, length) {
      var out = new Uint8Array(length);
      blocks.forEach(function(block) {
        var from = Math.max(offset, block.offset);
        var to = Math.min(offset + length, block.offset + block.bytes.length);
        if (from < to) out.set(block.bytes.subarray(from - block.offset, to - block.offset), from - offset);
      });
      return out;
    },

    // The one-file page: the package in base64 pieces of pieceSize bytes, each in a
    // <script type="application/octet-stream" id="slideshow-piece-N"> after the player, with
    // an empty one after the last. A piece is whole once the element after it is there. As
    // the pieces come in, each is decoded and its element removed, so that the page's text
    // does not stay beside the bytes. (Blobs would keep the bytes out of the page's memory,
    // but the browser refuses to read them back beyond a few hundred megabytes.)
    pieceSource: function(info) {
      var size = Number(info.dataset.size), pieceSize = Number(info.dataset.pieceSize);
      var count = Math.ceil(size / pieceSize), pieces = [], waiting = [], broken = false;
      var collect = function() {
        while (pieces.length < count) {
          var element = document.getElementById('slideshow-piece-' + pieces.length);
          var whole = document.getElementById('slideshow-piece-' + (pieces.length + 1)) ||
                      document.readyState !== 'loading';
          if (!element || !whole) break;
          var bytes = SS.decodeBase64(element.textContent);
          var expected = Math.min(pieceSize, size - pieces.length * pieceSize);
          if (bytes.length !== expected) broken = true;
          pieces.push(bytes);
          element.remove();
        }
        if (pieces.length === count || broken || document.readyState !== 'loading') {
          var end = document.getElementById('slideshow-piece-' + count);
          if (end) end.remove();
          if (pieces.length < count) broken = true;
        } else {
          setTimeout(collect, 10);
        }
        waiting = waiting.filter(function(wait) { return !wait(); });
      };
      var readNow = function(offset, length) {
        var first = Math.floor(offset / pieceSize);
        var last = Math.floor((offset + Math.max(length, 1) - 1) / pieceSize);
        var blocks = [];
        for (var i = first; i <= last; ++i) blocks.push({offset: i * pieceSize, bytes: pieces[i]});
        return SS.gather(blocks, offset, length);
      };
      setTimeout(collect, 0);
      return {
        size: size,
        read: function(offset, length) {
          if (offset + length > size) return Promise.resolve(null);
          var last = Math.floor((offset + Math.max(length, 1) - 1) / pieceSize);
          return new Promise(function(resolve) {
            var wait = function() {
              if (pieces.length > last) {
                SS.progressDone();
                resolve(readNow(offset, length));
                return true;
              }
              if (broken) {
                SS.progressDone();
                resolve(null);
                return true;
              }
              SS.progress(pieces.length / count, 'Loading the show\u2026');
              return false;
            };
            if (!wait()) waiting.push(wait);
          });
        },
        prefetch: function() {}
      };
    },

    // A source over bytes in memory (a page of an older export, a whole download).
    bufferSource: function(bytes) {
      return {
        size: bytes.length,
        read: function(offset, length) {
          if (offset + length > bytes.length) return Promise.resolve(null);
          return Promise.resolve(bytes.slice(offset, offset + length));
        },
        prefetch: function() {}
      };
    },

    // A chosen or dropped file, read lazily: only the slices the program asks for.
    blobSource: function(blob) {
      return {
        size: blob.size,
        read: function(offset, length) {
          if (offset + length > blob.size) return Promise.resolve(null);
          return blob.slice(offset, offset + length).arrayBuffer().then(function(buffer) {
            return new Uint8Array(buffer);
          }, function() { return null; });
        },
        prefetch: function() {}
      };
    },

    // A package on the page's web server, read with Range requests. The first request asks
    // for the first bytes: a server that answers 206 gives the file's size in Content-Range,
    // and the source then fetches what is read (and what is announced ahead, a few blocks
    // kept); a server that answers 200 sends the whole file, read with a progress bar.
    rangeSource: function(url) {
      var firstBytes = 256 * 1024;
      var fetchRange = function(offset, length) {
        return fetch(url, {headers: {Range: 'bytes=' + offset + '-' + (offset + length - 1)}});
      };
      var wholeBody = function(response) {
        var total = Number(response.headers.get('Content-Length')) || 0;
        if (!response.body || !total) {
          return response.arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); });
        }
        var bytes = new Uint8Array(total), have = 0, reader = response.body.getReader();
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) return have === total ? bytes : bytes.slice(0, have);
            if (have + part.value.length > total) return null;
            bytes.set(part.value, have);
            have += part.value.length;
            SS.progress(have / total, 'Loading the show\u2026');
            return pump();
          });
        };
        return pump().then(function(result) { SS.progressDone(); return result; });
      };
      return fetchRange(0, firstBytes).then(function(response) {
        if (response.status === 200) return wholeBody(response).then(function(bytes) {
          return bytes ? SS.bufferSource(bytes) : null;
        });
        if (response.status !== 206) return null;
        var match = /\/(\d+)\s*$/.exec(response.headers.get('Content-Range') || '');
        if (!match) return null;
        var size = Number(match[1]);
        return response.arrayBuffer().then(function(buffer) {
          var blocks = [{offset: 0, bytes: new Uint8Array(buffer)}];
          var pending = [];  // {offset, length, promise}, the last few asked for
          var get = function(offset, length) {
            var promise = fetchRange(offset, length).then(function(answer) {
              if (answer.status !== 206) return null;
              return answer.arrayBuffer().then(function(data) {
                return data.byteLength === length ? new Uint8Array(data) : null;
              });
            }).catch(function() { return null; });
            pending.push({offset: offset, length: length, promise: promise});
            if (pending.length > 4) pending.shift();
            return promise;
          };
          var within = function(offset, length) {
            for (var i = pending.length - 1; i >= 0; --i) {
              var p = pending[i];
              if (offset >= p.offset && offset + length <= p.offset + p.length) return p;
            }
            return null;
          };
          return {
            size: size,
            read: function(offset, length) {
              if (offset + length > size) return Promise.resolve(null);
              var first = blocks[0];
              if (offset + length <= first.bytes.length) {
                return Promise.resolve(first.bytes.slice(offset, offset + length));
              }
              var known = within(offset, length);
              var promise = known ? known.promise : get(offset, length);
              return promise.then(function(bytes) {
                if (!bytes) return null;
                var start = offset - (known ? known.offset : offset);
                return bytes.slice(start, start + length);
              });
            },
            prefetch: function(offset, length) {
              length = Math.min(length, size - offset);
              if (length > 0 && offset + length > blocks[0].bytes.length && !within(offset, length)) {
                get(offset, length);
              }
            }
          };
        });
      });
    },

    // The page without a package asks for one: a file picker and a drop area. note, when
    // given, says why (a page opened from a file can't fetch its package).
    showPicker: function(deliver, note) {
      // Files refused as a show are not offered for saving.
      var saveBar = document.getElementById('ss-save');
      if (saveBar) saveBar.remove();
      var picker = SS.element('div', 'ss-picker', document.body);
      picker.id = 'ss-picker';
      if (note) SS.element('div', '', picker).textContent = note;
      SS.element('div', '', picker).textContent =
          'Choose a slide show (.show), or pictures (.jpg) with their captions (.txt) and ' +
          'clips (.mp3, .mp2, .mp1), or drop them here.';
      var input = SS.element('input', '', picker);
      input.type = 'file';
      input.id = 'ss-file';
      input.multiple = true;
      input.accept = '.show,.jpg,.jpeg,.txt,.mp3,.mp2,.mp1,application/octet-stream';
      var failed = function() {
        SS.showMessage('The files could not be read.', 'SlideShow',
                       [{text: 'OK', action: function() {}}]);
      };
      // Pictures, captions and clips stay in the page; the player reads each as it needs it.
      var takeFiles = function(files) {
        var reads = files.map(function(file) { return file.arrayBuffer(); });
        Promise.all(reads).then(function(buffers) {
          picker.remove();
          SS.files = files.map(function(file, i) {
            return {name: file.name, bytes: new Uint8Array(buffers[i])};
          });
          deliver(SS.bufferSource(new Uint8Array(0)), 'the chosen pictures');
          SS.showSaveBar();
        }, failed);
      };
      // A show is read by slices, as the show needs them.
      var take = function(list) {
        var files = Array.prototype.slice.call(list || []);
        if (!files.length) return;
        var file = files[0];
        if (files.length > 1 || !/\.show$/i.test(file.name)) {
          takeFiles(files);
          return;
        }
        picker.remove();
        SS.files = [];
        deliver(SS.blobSource(file), file.name);
      };
      input.addEventListener('change', function() { take(input.files); });
      picker.addEventListener('dragover', function(event) {
        event.preventDefault();
        picker.classList.add('ss-dragging');
      });
      picker.addEventListener('dragleave', function() { picker.classList.remove('ss-dragging'); });
      picker.addEventListener('drop', function(event) {
        event.preventDefault();
        picker.classList.remove('ss-dragging');
        take(event.dataTransfer.files);
      });
    },

    // Under the show of chosen files: "Save show" and "Save web page", made in the page (the
    // program makes the package) and offered as downloads, and the messages of making it.
    showSaveBar: function() {
      var bar = SS.element('div', '', document.body);
      bar.id = 'ss-save';
      // Over the corner of the show, as the full-screen button is, and as faint until used.
      bar.style.cssText = 'position:fixed;left:6px;bottom:6px;z-index:15;display:flex;' +
          'flex-direction:column;gap:4px;max-width:70vw;font-size:13px;color:#ddd;opacity:.7';
      bar.addEventListener('pointerenter', function() { bar.style.opacity = '1'; });
      bar.addEventListener('pointerleave', function() { bar.style.opacity = '.7'; });
      var row = SS.element('div', '', bar);
      row.style.cssText = 'display:flex;gap:6px';
      [['Save show', WebSaveKind.Show, 'ss-save-show'],
       ['Save web page', WebSaveKind.Page, 'ss-save-page']].forEach(function(item) {
        var button = SS.element('button', '', row);
        button.type = 'button';
        button.id = item[2];
        button.textContent = item[0];
        button.addEventListener('click', function() {
          if (SS.saving) return;
          // The page holds the files, the package and its download at once: a show of more
          // than 512 MB is the tool's to make.
          var total = SS.files.reduce(function(sum, f) { return sum + f.bytes.length; }, 0);
          if (total > 512 * 1024 * 1024) {
            SS.showMessage('These files are too large to be saved as a show in the page; make ' +
                           'the show with slideshow-pack create.', 'SlideShow',
                           [{text: 'OK', action: function() {}}]);
            return;
          }
          SS.saving = true;
          SS.saveMessages = [];
          SS.push({kind: WebEventKind.Save, a: item[1]});
        });
      });
      // The show's keys are not for the bar's buttons.
      bar.addEventListener('keydown', function(event) { event.stopPropagation(); });
      var log = SS.element('div', '', bar);
      log.id = 'ss-save-messages';
      log.setAttribute('role', 'status');
      log.style.cssText = 'max-height:30vh;overflow:auto;white-space:pre-wrap;' +
          'background:rgba(0,0,0,.6);display:none';
    },

    saveLog: function(lines) {
      var log = document.getElementById('ss-save-messages');
      if (!log) return;
      log.textContent = lines.join('\n');
      log.style.display = lines.length ? '' : 'none';
    },

    download: function(blob, name) {
      var link = SS.element('a', '', document.body);
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.style.display = 'none';
      link.click();
      // The browser has taken the file once the click is handled.
      setTimeout(function() {
        URL.revokeObjectURL(link.href);
        link.remove();
      }, 60000);
    },

    encodeBase64: function(bytes) {
      if (bytes.toBase64) return bytes.toBase64();
      var binary = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(binary);
    },

    // The one-file page of the package, as export-html writes it: the package's size and
    // piece size, the web player (this page's own script), then the package in base64 pieces
    // of 768 KB and an empty piece after the last. Null when the page holds no player script
    // (a site's page loads it from a file).
    pageBlob: function(bytes) {
      var player = null;
      Array.prototype.forEach.call(document.scripts, function(script) {
        if (!script.type && !script.src && script.text.indexOf('slideshow_js_save_done') >= 0) {
          player = script.text.replace(/^\n/, '').replace(/\n$/, '');
        }
      });
      if (player === null) return null;
      var pieceBytes = 3 * 256 * 1024;
      var pieces = Math.ceil(bytes.length / pieceBytes);
      var parts = ['<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n' +
          '<meta name="viewport" content="width=device-width, initial-scale=1">\n' +
          '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; ' +
          'script-src \'unsafe-inline\' data: \'wasm-unsafe-eval\'; ' +
          'style-src \'unsafe-inline\'; img-src data: blob:; media-src data: blob:; ' +
          'connect-src data:">\n<title>SlideShow</title>\n</head>\n<body>\n',
          '<script type="application/octet-stream" id="slideshow-package" data-size="' +
          bytes.length + '" data-piece-size="' + pieceBytes + '"><\/script>\n',
          '<script>\n', player, '\n<\/script>\n'];
      for (var i = 0; i <= pieces; ++i) {
        parts.push('<script type="application/octet-stream" id="slideshow-piece-' + i + '">');
        if (i < pieces) {
          parts.push(SS.encodeBase64(bytes.subarray(i * pieceBytes,
                                                    Math.min(bytes.length, (i + 1) * pieceBytes))));
        }
        parts.push('<\/script>\n');
      }
      parts.push('</body>\n</html>\n');
      return new Blob(parts, {type: 'text/html'});
    },

    // The page's own package, once: the site's file on the server, the one-file page's
    // pieces, or an older page's single base64 element; null when the page carries none.
    pageSource: function(deliver) {
      var site = document.getElementById('slideshow-site');
      if (site) {
        var name = site.dataset.package;
        SS.rangeSource(encodeURIComponent(name)).then(function(source) {
          if (source) {
            deliver(source, name);
          } else {
            SS.showMessage(name + ' could not be read from the web server.', 'SlideShow',
                           [{text: 'OK', action: function() {}}]);
          }
        }, function() {
          // A page opened from a file may not fetch its neighbours: the user picks the file.
          SS.showPicker(deliver, 'This page was opened from a file: choose ' + name +
                        ' (in the same folder) to play it.');
        });
        return true;
      }
      var info = document.getElementById('slideshow-package');
      if (!info) return false;
      if (info.dataset.pieceSize) {
        deliver(SS.pieceSource(info), 'the show in this page');
        return true;
      }
      var start = function() {
        var bytes = SS.decodeBase64(info.textContent);
        info.remove();
        deliver(SS.bufferSource(bytes), 'the show in this page');
      };
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', start);
      } else {
        start();
      }
      return true;
    },

    // For the tests, when the page asked for it: the PCM every opened device was given, the
    // number of timer ticks the program has taken, and those held behind the overlay.
    recording: function() {
      if (!window.slideshowRecordPcm) return null;
      if (!window.slideshowTest) window.slideshowTest = {clips: [], ticks: 0, heldTicks: 0};
      return window.slideshowTest;
    }
  },

  slideshow_js_poll_event__deps: ['$SS'],
  slideshow_js_poll_event: function(pointer) {
    if (!SS.events.length) return 0;
    SS.writeEvent(pointer, SS.events.shift());
    return 1;
  },

  slideshow_js_wait_event__deps: ['$SS'],
  slideshow_js_wait_event: function(pointer) {
    return Asyncify.handleSleep(function(wakeUp) {
      SS.waiter = function() {
        SS.writeEvent(pointer, SS.events.shift());
        wakeUp();
      };
      if (SS.events.length) {  // an event came in meanwhile: no need to sleep
        var waiter = SS.waiter;
        SS.waiter = null;
        waiter();
      }
    });
  },

  slideshow_js_wait_idle__deps: ['$SS'],
  slideshow_js_wait_idle: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      var wake = function() {
        if (woken) return;
        woken = true;
        SS.waiter = null;
        wakeUp();
      };
      // An event ends the wait at once (the program polls for it), as idle time does; a
      // background tab may never be idle, and the timeout keeps the work going there.
      SS.waiter = wake;
      if (SS.events.length) {
        wake();
      } else if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(wake, {timeout: 100});
      } else {
        setTimeout(wake, 0);
      }
    });
  },

  slideshow_js_wait_package__deps: ['$SS'],
  slideshow_js_wait_package: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var deliver = function(source, name) {
        SS.source = source;
        SS.packageName = name;
        wakeUp(source.size);
      };
      // A page's own package is played once; a page that asks for packages asks again.
      if (SS.embeddedTaken) {
        wakeUp(-1);
        return;
      }
      if (SS.pageSource(deliver)) {
        SS.embeddedTaken = true;
      } else {
        SS.showPicker(deliver);
      }
    });
  },

  slideshow_js_read_package__deps: ['$SS'],
  slideshow_js_read_package: function(offset, destination, length) {
    return Asyncify.handleSleep(function(wakeUp) {
      SS.source.read(offset, length).then(function(bytes) {
        if (!bytes || bytes.length !== length) {
          wakeUp(0);
          return;
        }
        HEAPU8.set(bytes, destination);
        wakeUp(1);
      }, function() { wakeUp(0); });
    });
  },

  slideshow_js_prefetch_package__deps: ['$SS'],
  slideshow_js_prefetch_package: function(offset, length) {
    if (SS.source) SS.source.prefetch(offset, length);
  },

  slideshow_js_package_name__deps: ['$SS'],
  slideshow_js_package_name: function(destination, capacity) {
    return stringToUTF8(SS.packageName || '', destination, capacity);
  },

  slideshow_js_file_count__deps: ['$SS'],
  slideshow_js_file_count: function() { return SS.files ? SS.files.length : 0; },

  slideshow_js_file_name__deps: ['$SS'],
  slideshow_js_file_name: function(index, destination, capacity) {
    return stringToUTF8(SS.files[index].name, destination, capacity);
  },

  slideshow_js_file_size__deps: ['$SS'],
  slideshow_js_file_size: function(index) { return SS.files[index].bytes.length; },

  slideshow_js_take_file__deps: ['$SS'],
  slideshow_js_take_file: function(index, destination) {
    HEAPU8.set(SS.files[index].bytes, destination);
  },

  slideshow_js_save_progress__deps: ['$SS'],
  slideshow_js_save_progress: function(done, total, name, nameLength) {
    return Asyncify.handleSleep(function(wakeUp) {
      SS.progress(total ? done / total : 1, done < total
          ? 'Fitting pictures: ' + (done + 1) + ' of ' + total + ', ' + SS.text(name, nameLength)
          : 'Writing the show\u2026');
      // Once the page has painted it; a background tab paints nothing, so not for long.
      var woken = false;
      var wake = function() {
        if (woken) return;
        woken = true;
        wakeUp();
      };
      requestAnimationFrame(function() { setTimeout(wake, 0); });
      setTimeout(wake, 100);
    });
  },

  slideshow_js_save_message__deps: ['$SS'],
  slideshow_js_save_message: function(text, length) {
    SS.saveMessages.push(SS.text(text, length));
    SS.saveLog(SS.saveMessages);
  },

  slideshow_js_save_done__deps: ['$SS'],
  slideshow_js_save_done: function(kind, bytes, length, error, errorLength) {
    SS.progressDone();
    SS.saving = false;
    var messages = SS.saveMessages;
    var refuse = function(why) {
      messages.push(why);
      SS.saveLog(messages);
      SS.showMessage(why, 'SlideShow', [{text: 'OK', action: function() {}}]);
    };
    if (!bytes) {
      refuse('The show was not saved: ' + SS.text(error, errorLength) + '.');
      return;
    }
    var copy = HEAPU8.slice(bytes, bytes + length);
    var page = kind === WebSaveKind.Page;
    var blob = page ? SS.pageBlob(copy) : new Blob([copy], {type: 'application/octet-stream'});
    if (!blob) {
      refuse('This page does not hold the web player, so it can\'t write a page; save the ' +
             'show and make its page with slideshow-pack export-html.');
      return;
    }
    var name = page ? 'SlideShow.html' : 'SlideShow.show';
    SS.download(blob, name);
    messages.push('Saved ' + name + ' (' + blob.size + ' bytes).');
    SS.saveLog(messages);
  },

  slideshow_js_package_refused__deps: ['$SS'],
  slideshow_js_package_refused: function() {
    SS.source = null;
    SS.progressDone();
    // The refused show's window goes, with the overlay over it.
    var page = document.querySelector('.ss-page');
    if (page) page.remove();
    if (SS.overlay) {
      SS.overlay.remove();
      SS.overlay = null;
    }
    SS.windowElement = null;
    SS.controls = {};
  },

  slideshow_js_report_failure__deps: ['$SS'],
  slideshow_js_report_failure: function(text, textLength, caption, captionLength) {
    SS.showMessage(SS.text(text, textLength), SS.text(caption, captionLength), [
      {text: 'OK', action: function() { SS.push({kind: WebEventKind.Answer, a: 1}); }}
    ]);
  },

  slideshow_js_create_window__deps: ['$SS'],
  slideshow_js_create_window: function(title, titleLength) {
    var page = SS.element('div', 'ss-page', document.body);
    SS.frame = SS.element('div', 'ss-frame', page);
    SS.windowElement = SS.element('div', 'ss-window', SS.frame);
    SS.windowElement.id = 'ss-window';
    SS.windowElement.tabIndex = -1;  // takes the focus back from a closed dialog
    SS.windowElement.style.outline = 'none';
    SS.windowElement.style.visibility = 'hidden';
    document.title = SS.text(title, titleLength);
    var full = SS.element('button', 'ss-fullscreen', page);
    full.id = 'ss-fullscreen';
    full.textContent = 'Full screen';
    full.title = 'Full screen';
    full.addEventListener('mousedown', function(event) { event.preventDefault(); });
    full.addEventListener('click', function() { SS.setFullScreen(!document.fullscreenElement); });

    if (!SS.activated) {
      // The show waits behind it: no tick reaches the program before the first click or key.
      SS.overlay = SS.element('div', 'ss-overlay', document.body);
      SS.overlay.id = 'ss-overlay';
      SS.overlay.setAttribute('role', 'button');
      SS.overlay.setAttribute('aria-label', 'Click to start');
      SS.element('div', '', SS.overlay).textContent = 'Click to start';
      SS.element('small', '', SS.overlay).textContent =
          'Browsers play sound only after a click or a key.';
    }
  },

  slideshow_js_set_title__deps: ['$SS'],
  slideshow_js_set_title: function(title, titleLength) {
    document.title = SS.text(title, titleLength);
  },

  slideshow_js_show_window__deps: ['$SS'],
  slideshow_js_show_window: function() {
    if (SS.windowElement) SS.windowElement.style.visibility = '';
    SS.progressDone();
  },

  slideshow_js_set_client_size__deps: ['$SS'],
  slideshow_js_set_client_size: function(width, height) {
    SS.clientWidth = width;
    SS.clientHeight = height;
    SS.windowElement.style.width = width + 'px';
    SS.windowElement.style.height = (height + SS.extraHeight()) + 'px';
    // The caption follows the window's right edge.
    for (var id in SS.controls) SS.placeControl(SS.controls[id]);
    SS.fit();
  },

  slideshow_js_device_scale: function() { return window.devicePixelRatio || 1; },
  slideshow_js_set_full_screen__deps: ['$SS'],
  slideshow_js_set_full_screen: function(on) { SS.setFullScreen(!!on); },
  slideshow_js_name_image__deps: ['$SS'],
  slideshow_js_name_image: function(image, id) {
    if (SS.bitmapNames[id]) SS.imageNames[image] = SS.bitmapNames[id];
  },
  slideshow_js_screen_width: function() { return window.innerWidth; },
  slideshow_js_screen_height: function() { return window.innerHeight - SS.extraHeight(); },

  // A cross-fade of the slide area: a canvas over it holds the area as it looked before the
  // change, over the live controls below, which already show the new slide. Its opacity falls
  // in an animation that the browser's compositor runs at the display's frame rate, so the
  // page neither draws nor scripts anything per frame: a fraction of the CPU that redrawing
  // the canvas each frame costs where the browser composites in software.
  slideshow_js_begin_cross_fade__deps: ['$SS'],
  slideshow_js_begin_cross_fade: function(pictureId, top, durationMs) {
    var host = SS.windowElement;
    if (!host) return;
    var width = SS.clientWidth, height = SS.clientHeight - top;
    if (!(width > 0 && height > 0)) return;
    // Both canvases are at device pixels, as the picture's own canvas is.
    var ratio = window.devicePixelRatio || 1;
    var before = document.createElement('canvas');
    before.width = Math.round(width * ratio);
    before.height = Math.round(height * ratio);
    var context = before.getContext('2d', {alpha: false});  // filled whole, below
    context.fillStyle = getComputedStyle(host).backgroundColor;
    context.fillRect(0, 0, before.width, before.height);
    var picture = SS.controls[pictureId];
    if (picture && picture.element.style.display !== 'none' && picture.canvas.width > 0) {
      var shown = picture.element;
      context.drawImage(picture.canvas, shown.offsetLeft * ratio, (shown.offsetTop - top) * ratio,
                        shown.offsetWidth * ratio, shown.offsetHeight * ratio);
    }
    var running = SS.fade;
    if (running) {
      // What the running fade shows now: its picture at its present alpha over the live area.
      context.globalAlpha = SS.fadeOpacity(running);
      context.drawImage(running.canvas, 0, 0);
      context.globalAlpha = 1;
    }
    SS.endCrossFade();
    if (!before.animate) return;  // a browser without animations changes at once
    before.className = 'ss-control';
    before.style.pointerEvents = 'none';
    before.style.zIndex = '5';
    SS.place(before, 0, top, width, height);
    host.appendChild(before);
    var fade = {canvas: before, start: performance.now(), duration: Math.max(1, durationMs)};
    fade.animation = before.animate([{opacity: 1}, {opacity: 0}],
                                    {duration: fade.duration, easing: 'linear', fill: 'forwards'});
    fade.animation.onfinish = function() { if (SS.fade === fade) SS.endCrossFade(); };
    SS.fade = fade;
  },

  slideshow_js_finish_cross_fade__deps: ['$SS'],
  slideshow_js_finish_cross_fade: function() { SS.endCrossFade(); },

  slideshow_js_set_background__deps: ['$SS'],
  slideshow_js_set_background: function(red, green, blue) {
    var color = 'rgb(' + red + ',' + green + ',' + blue + ')';
    if (SS.windowElement) SS.windowElement.style.background = color;
    document.body.style.background = color;
  },

  slideshow_js_create_control__deps: ['$SS'],
  slideshow_js_create_control: function(id, kind, style, x, y, width, height, text, textLength) {
    if (!SS.windowElement) return;
    var control = {kind: kind, image: 0};
    var element;
    var bitmap = (style & ControlStyle.Bitmap) !== 0;
    if (kind === ControlKind.PushButton) {
      element = SS.element('button', 'ss-control ss-button', SS.windowElement);
      element.type = 'button';
      // The page keeps the keyboard: a clicked button takes no focus.
      element.addEventListener('mousedown', function(event) { event.preventDefault(); });
      element.addEventListener('click', function() { SS.push({kind: WebEventKind.Click, a: id}); });
    } else {
      element = SS.element('div', 'ss-control' + (bitmap ? '' : ' ss-text'), SS.windowElement);
      if (style & ControlStyle.EndEllipsis) {
        element.classList.add('ss-ellipsis');
        // The caption: read out as it changes; a tap or hover shows it whole.
        element.setAttribute('aria-live', 'polite');
        var shown = control;
        element.addEventListener('click', function() { SS.showWholeCaption(shown); });
        element.addEventListener('mouseenter', function() { SS.showWholeCaption(shown); });
      }
      if (style & ControlStyle.AlignRight) element.style.textAlign = 'right';
      if (style & ControlStyle.AlignCenter) element.style.textAlign = 'center';
      element.style.lineHeight = height + 'px';
    }
    element.id = 'ss-control-' + id;
    if (bitmap) {
      control.canvas = SS.makeImageHolder(element);
    } else {
      element.textContent = SS.text(text, textLength);
    }
    element.style.display = (style & ControlStyle.Visible) ? '' : 'none';
    control.element = element;
    control.rect = [x, y, width, height];
    SS.placeControl(control);
    SS.controls[id] = control;
  },

  slideshow_js_set_control_text__deps: ['$SS'],
  slideshow_js_set_control_text: function(id, text, textLength) {
    var control = SS.controls[id];
    if (!control || control.canvas) return;
    var value = SS.text(text, textLength);
    if (control.element.classList.contains('ss-ellipsis')) {
      // One line; the whole text is the tooltip.
      value = value.replace(/\r\n|\r|\n/g, ' ');
      control.element.title = value;
      SS.hideWholeCaption();
    }
    control.element.textContent = value;
  },

  slideshow_js_set_control_image__deps: ['$SS'],
  slideshow_js_set_control_image: function(id, image) {
    var control = SS.controls[id];
    if (!control || !control.canvas) return;
    control.image = image;
    SS.drawImage(control);
  },

  slideshow_js_show_control__deps: ['$SS'],
  slideshow_js_show_control: function(id, visible) {
    var control = SS.controls[id];
    if (control) control.element.style.display = visible ? '' : 'none';
  },

  slideshow_js_move_control__deps: ['$SS'],
  slideshow_js_move_control: function(id, x, y, width, height) {
    var control = SS.controls[id];
    if (!control) return;
    control.rect = [x, y, width, height];
    SS.placeControl(control);
  },

  slideshow_js_create_image__deps: ['$SS'],
  slideshow_js_create_image: function(width, height, rgba) {
    var image;
    try {
      image = new ImageData(width, height);
    } catch (e) {
      return 0;
    }
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    var handle = SS.nextImage++;
    SS.images[handle] = image;
    return handle;
  },

  slideshow_js_free_image__deps: ['$SS'],
  slideshow_js_free_image: function(handle) { delete SS.images[handle]; },

  slideshow_js_set_timer__deps: ['$SS'],
  slideshow_js_set_timer: function(id, period) {
    if (SS.timers[id]) clearInterval(SS.timers[id]);
    // As the system's timers, a tick not yet taken is not queued twice.
    SS.timers[id] = setInterval(function() {
      if (!SS.activated) {
        // Held behind "Click to start"; counted for the tests, which wait on it.
        var recording = SS.recording();
        if (recording) ++recording.heldTicks;
        return;
      }
      if (SS.timerQueued[id]) return;
      SS.timerQueued[id] = true;
      SS.push({kind: WebEventKind.Timer, a: id});
    }, period);
  },

  slideshow_js_kill_timer__deps: ['$SS'],
  slideshow_js_kill_timer: function(id) {
    if (SS.timers[id]) clearInterval(SS.timers[id]);
    delete SS.timers[id];
    SS.timerQueued[id] = false;
    SS.events = SS.events.filter(function(event) {
      return event.kind !== WebEventKind.Timer || event.a !== id;
    });
  },

  slideshow_js_open_dialog__deps: ['$SS'],
  slideshow_js_open_dialog: function(caption, captionLength, width, height) {
    var dialog = SS.element('dialog', 'ss-dialog');
    dialog.id = 'ss-dialog';
    dialog.setAttribute('aria-label', SS.text(caption, captionLength));
    SS.focusBeforeDialog = document.activeElement;
    var title = SS.element('div', 'ss-caption', dialog);
    SS.element('span', '', title).textContent = SS.text(caption, captionLength);
    var close = SS.element('button', '', title);
    close.textContent = '\u2715';
    close.title = 'Close';
    close.tabIndex = -1;
    close.addEventListener('click', function() {
      SS.push({kind: WebEventKind.DialogCommand, a: dialogCancel});
    });
    var body = SS.element('div', 'ss-body', dialog);
    body.style.width = Math.round(width * SS.unitX) + 'px';
    body.style.height = Math.round(height * SS.unitY) + 'px';
    // Escape and the close box are Cancel; Enter outside a button is the default button.
    dialog.addEventListener('cancel', function(event) {
      event.preventDefault();
      SS.push({kind: WebEventKind.DialogCommand, a: dialogCancel});
    });
    dialog.addEventListener('keydown', function(event) {
      if (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        SS.push({kind: WebEventKind.DialogCommand, a: SS.defaultButton || dialogOk});
      }
    });
    SS.dialog = {element: dialog, body: body};
    SS.items = {};
    SS.defaultButton = 0;
    document.body.appendChild(dialog);
  },

  slideshow_js_add_dialog_item__deps: ['$SS'],
  slideshow_js_add_dialog_item: function(id, kind, style, x, y, width, height, text, textLength,
                                         group, image) {
    var body = SS.dialog.body;
    var label = SS.label(SS.text(text, textLength));
    var item = {kind: kind, group: group, style: style};
    var element, input;
    switch (kind) {
    case ControlKind.PushButton:
      element = SS.element('button', 'ss-item', body);
      element.textContent = label;
      element.addEventListener('click', function() {
        SS.push({kind: WebEventKind.DialogCommand, a: id});
      });
      if (style & ControlStyle.DefaultButton) SS.defaultButton = id;
      break;
    case ControlKind.CheckBox:
    case ControlKind.RadioButton:
      element = SS.element('label', 'ss-item', body);
      input = SS.element('input', '', element);
      input.type = kind === ControlKind.CheckBox ? 'checkbox' : 'radio';
      element.appendChild(document.createTextNode(label));
      input.addEventListener('click', function(event) {
        if (kind === ControlKind.RadioButton) {
          if (style & ControlStyle.Auto) {
            for (var other in SS.items) {
              var peer = SS.items[other];
              if (peer.kind === ControlKind.RadioButton && peer.group === group &&
                  peer.input !== input) {
                peer.input.checked = false;
              }
            }
          } else {
            event.preventDefault();
          }
        }
        SS.push({kind: WebEventKind.DialogCommand, a: id});
      });
      break;
    case ControlKind.GroupBox:
      element = SS.element('fieldset', 'ss-item', body);
      if (label) SS.element('legend', '', element).textContent = label;
      break;
    case ControlKind.Edit:
      element = SS.element('input', 'ss-item', body);
      element.type = 'text';
      element.value = label;
      if (SS.itemNames[id]) element.setAttribute('aria-label', SS.itemNames[id]);
      input = element;
      break;
    case ControlKind.Trackbar:
      element = SS.element('input', 'ss-item', body);
      element.type = 'range';
      if (SS.itemNames[id]) element.setAttribute('aria-label', SS.itemNames[id]);
      if (style & ControlStyle.Vertical) element.classList.add('ss-vertical');
      element.addEventListener('change', function() {
        SS.push({kind: WebEventKind.DialogNotify, a: id});
      });
      input = element;
      break;
    default:  // static text or picture
      element = SS.element('div', 'ss-item', body);
      if (style & ControlStyle.Bitmap) {
        item.canvas = SS.makeImageHolder(element);
        item.image = image;
        SS.drawImage(item);
      } else {
        element.textContent = label;
      }
      if (style & ControlStyle.ModalFrame) element.classList.add('ss-sunken');
      if (style & ControlStyle.AlignRight) element.style.textAlign = 'right';
      if (style & ControlStyle.AlignCenter) element.style.textAlign = 'center';
    }
    SS.place(element, Math.round(x * SS.unitX), Math.round(y * SS.unitY),
             Math.round(width * SS.unitX), Math.round(height * SS.unitY));
    if (style & ControlStyle.Disabled) (input || element).disabled = true;
    if (id !== noControlId) {
      element.id = 'ss-item-' + id;
      item.element = element;
      item.input = input;
      SS.items[id] = item;
    }
  },

  slideshow_js_show_dialog__deps: ['$SS'],
  slideshow_js_show_dialog: function() {
    if (!SS.dialog) return;
    SS.dialog.element.showModal();
    var first = SS.dialog.body.querySelector('input,button');
    if (first) first.focus();
  },

  slideshow_js_close_dialog__deps: ['$SS'],
  slideshow_js_close_dialog: function() {
    if (!SS.dialog) return;
    if (SS.dialog.element.open) SS.dialog.element.close();
    SS.dialog.element.remove();
    SS.dialog = null;
    SS.items = {};
    // The focus goes back to the show: to the button that had it, else the window.
    var back = SS.focusBeforeDialog;
    if (!back || !back.isConnected || !(back instanceof HTMLButtonElement)) back = SS.windowElement;
    if (back && back.focus) back.focus({preventScroll: true});
    SS.focusBeforeDialog = null;
    // A click or key of the dialog may still be queued: it is for no one now.
    SS.events = SS.events.filter(function(event) {
      return event.kind !== WebEventKind.DialogCommand && event.kind !== WebEventKind.DialogNotify;
    });
  },

  slideshow_js_set_item_text__deps: ['$SS'],
  slideshow_js_set_item_text: function(id, text, textLength) {
    var item = SS.items[id];
    if (!item) return;
    var value = SS.text(text, textLength);
    if (item.kind === ControlKind.Edit) {
      item.element.value = value;
    } else if (item.input) {
      item.element.lastChild.textContent = SS.label(value);
    } else if (!item.canvas) {
      item.element.textContent = SS.label(value);
    }
  },

  slideshow_js_item_text__deps: ['$SS'],
  slideshow_js_item_text: function(id, destination, capacity) {
    var item = SS.items[id];
    var value = !item ? '' :
        item.kind === ControlKind.Edit ? item.element.value : item.element.textContent;
    return stringToUTF8(value, destination, capacity);
  },

  slideshow_js_set_checked__deps: ['$SS'],
  slideshow_js_set_checked: function(id, checked) {
    var item = SS.items[id];
    if (SS.checkable(item)) item.input.checked = !!checked;
  },

  slideshow_js_is_checked__deps: ['$SS'],
  slideshow_js_is_checked: function(id) {
    var item = SS.items[id];
    return SS.checkable(item) && item.input.checked ? 1 : 0;
  },

  slideshow_js_set_trackbar__deps: ['$SS'],
  slideshow_js_set_trackbar: function(id, minimum, maximum, position) {
    var item = SS.items[id];
    if (!item || item.kind !== ControlKind.Trackbar) return;
    item.element.min = minimum;
    item.element.max = maximum;
    item.element.value = position;
  },

  slideshow_js_trackbar_position__deps: ['$SS'],
  slideshow_js_trackbar_position: function(id) {
    var item = SS.items[id];
    return item && item.kind === ControlKind.Trackbar ? parseInt(item.element.value, 10) || 0 : 0;
  },

  slideshow_js_set_item_image__deps: ['$SS'],
  slideshow_js_set_item_image: function(id, image) {
    var item = SS.items[id];
    if (!item || !item.canvas) return;
    item.image = image;
    SS.drawImage(item);
  },

  slideshow_js_ask__deps: ['$SS'],
  slideshow_js_ask: function(text, textLength, caption, captionLength) {
    SS.showMessage(SS.text(text, textLength), SS.text(caption, captionLength), [
      {text: 'Yes', action: function() { SS.push({kind: WebEventKind.Answer, a: 1}); }},
      {text: 'No', action: function() { SS.push({kind: WebEventKind.Answer, a: 0}); }}
    ]);
  },

  slideshow_js_open_audio__deps: ['$SS'],
  slideshow_js_open_audio: function(channels, rate) {
    if (!SS.audioContext(rate)) return 0;
    var id = SS.nextDevice++;
    var device = {id: id, channels: channels, rate: rate, queue: [], generation: 0};
    var recording = SS.recording();
    if (recording) {
      device.clip = {channels: channels, rate: rate, chunks: []};
      recording.clips.push(device.clip);
    }
    SS.devices[id] = device;
    SS.updateAudio(rate);
    return id;
  },

  slideshow_js_write_audio__deps: ['$SS'],
  slideshow_js_write_audio: function(id, header, pcm, bytes) {
    var device = SS.devices[id];
    if (!device) return;
    var samples = new Int16Array(HEAPU8.slice(pcm, pcm + (bytes & ~1)).buffer);
    if (device.clip) device.clip.chunks.push(samples);
    var chunk = {header: header, samples: samples, position: 0,
                 frames: Math.floor(samples.length / device.channels)};
    device.queue.push(chunk);
    SS.sendToWorklet(device, chunk);
  },

  slideshow_js_pending_audio__deps: ['$SS'],
  slideshow_js_pending_audio: function(id) {
    var device = SS.devices[id];
    if (!device) return 0;
    var queued = SS.events.filter(function(event) {
      return event.kind === WebEventKind.WaveDone && event.a === id;
    });
    return queued.length + device.queue.length;
  },

  slideshow_js_reset_audio__deps: ['$SS'],
  slideshow_js_reset_audio: function(id, headers, capacity) {
    var device = SS.devices[id];
    if (!device) return 0;
    var returned = SS.takeWaveEvents(id).concat(device.queue.map(function(chunk) { return chunk.header; }));
    device.queue = [];
    SS.resetWorklet(device);
    var count = Math.min(capacity, returned.length);
    for (var i = 0; i < count; ++i) HEAP32[(headers >> 2) + i] = returned[i];
    return count;
  },

  slideshow_js_close_audio__deps: ['$SS'],
  slideshow_js_close_audio: function(id) {
    var device = SS.devices[id];
    if (device && device.clip) device.clip.closed = true;
    if (device) SS.resetWorklet(device);
    delete SS.devices[id];
    SS.takeWaveEvents(id);
    if (device) SS.updateAudio(device.rate);
  }
};

mergeInto(LibraryManager.library, SlideShowPage);
