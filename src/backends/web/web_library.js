// The page's side of the web player (an Emscripten JavaScript library): the main window and
// its controls as DOM elements, images as ImageData, the modal dialog and the message box as
// <dialog>s, timers from setInterval, sound through Web Audio, and the package the page
// carries or the user chooses.
//
// The program sleeps (Asyncify) in slideshow_js_wait_event while it has nothing to do. Every
// handler here only queues an event and wakes it: the page never calls into the program.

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
    packageBytes: null,
    packageWaiter: null,
    embeddedTaken: false,
    contexts: {},
    devices: {},
    nextDevice: 1,
    largestPackage: 1024 * 1024 * 1024,
    faceColor: '#c0c0c0',
    // Dialog units of an 8-point MS Sans Serif dialog, in pixels.
    unitX: 1.5,
    unitY: 1.625,

    // The texts of packages made on Windows are Latin-1 (as Windows-1252); others UTF-8.
    text: function(pointer, length) {
      var bytes = HEAPU8.subarray(pointer, pointer + length);
      try {
        return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
      } catch (e) {
        return new TextDecoder('windows-1252').decode(bytes);
      }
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
      if (event.kind === 2) SS.timerQueued[event.a] = false;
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

    // Menu mnemonics ("&Cancel") are not shown.
    label: function(text) { return text.replace(/&(.)/g, '$1'); },

    pageLoaded: function() {
      if (typeof document === 'undefined') return;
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
        '.ss-message-buttons button{min-width:72px}'
      ].join('\n');
      document.head.appendChild(style);
      var activate = function() { SS.activate(); };
      window.addEventListener('pointerdown', activate, true);
      window.addEventListener('keydown', function(event) {
        if (!SS.activated) {
          SS.activate();
          event.preventDefault();
          event.stopImmediatePropagation();
        }
      }, true);
      document.addEventListener('keydown', function(event) { SS.key(event); });
      window.addEventListener('resize', function() { SS.fit(); });
      document.addEventListener('fullscreenchange', function() { SS.fit(); });
    },

    // The first click or key: sound may start now.
    activate: function() {
      SS.activated = true;
      if (SS.overlay) {
        SS.overlay.remove();
        SS.overlay = null;
      }
      for (var rate in SS.contexts) SS.contexts[rate].context.resume();
    },

    // The keys the players know, by their virtual-key codes; the logic decides what they do.
    keyCodes: {' ': 0x20, 'Enter': 0x0D, 'Escape': 0x1B, 'PageUp': 0x21, 'PageDown': 0x22,
               'End': 0x23, 'Home': 0x24, 'ArrowLeft': 0x25, 'ArrowUp': 0x26, 'ArrowRight': 0x27,
               'ArrowDown': 0x28},
    key: function(event) {
      if (!SS.windowElement || SS.dialog || SS.message || event.altKey || event.ctrlKey ||
          event.metaKey) {
        return;
      }
      var code = SS.keyCodes[event.key];
      // A letter is its capital's character code ('S').
      if (code === undefined && /^[a-zA-Z0-9]$/.test(event.key)) code = event.key.toUpperCase().charCodeAt(0);
      if (code === undefined) return;
      event.preventDefault();
      SS.push({kind: 6, a: code});
    },

    // The window keeps its size in pixels; on a smaller page it is scaled down, keeping its
    // proportions.
    fit: function() {
      if (!SS.windowElement) return;
      var width = SS.clientWidth, height = SS.clientHeight;
      var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
      SS.windowElement.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      SS.frame.style.width = Math.floor(width * scale) + 'px';
      SS.frame.style.height = Math.floor(height * scale) + 'px';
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
      canvas.getContext('2d').putImageData(image, 0, 0);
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
      SS.push({kind: 3, a: device.id, b: chunk.header});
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
            SS.push({kind: 3, a: device.id, b: chunk.header});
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
        if (event.kind === 3 && event.a === id) {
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

    embeddedPackage: function() {
      var element = document.getElementById('slideshow-package');
      if (!element) return null;
      var base64 = element.textContent.trim();
      element.remove();
      if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
      var binary = atob(base64), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },

    // The page without a package asks for one: a file picker and a drop area.
    showPicker: function(deliver) {
      var picker = SS.element('div', 'ss-picker', document.body);
      picker.id = 'ss-picker';
      SS.element('div', '', picker).textContent =
          'Choose a slide show (.show), or pictures (.jpg) with their captions (.txt) and ' +
          'clips (.mp3, .mp2, .mp1), or drop them here.';
      var input = SS.element('input', '', picker);
      input.type = 'file';
      input.id = 'ss-file';
      input.multiple = true;
      input.accept = '.show,.jpg,.jpeg,.txt,.mp3,.mp2,.mp1,application/octet-stream';
      var failed = function() {
        SS.showMessage('The file could not be read.', 'SlideShow',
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
          deliver(new Uint8Array(0), 'the chosen pictures');
        }, failed);
      };
      var take = function(list) {
        var files = Array.prototype.slice.call(list || []);
        if (!files.length) return;
        var file = files[0];
        if (files.length > 1 || !/\.show$/i.test(file.name)) {
          takeFiles(files);
          return;
        }
        // The package's own size field is 32 bits; the page's memory holds far less.
        if (file.size > SS.largestPackage) {
          SS.showMessage('This file is too big for the player in a browser.', 'SlideShow',
                         [{text: 'OK', action: function() {}}]);
          return;
        }
        file.arrayBuffer().then(function(buffer) {
          picker.remove();
          SS.files = [];
          deliver(new Uint8Array(buffer), file.name);
        }, failed);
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

    // For the tests: the PCM every opened device was given, when the page asked for it.
    recording: function() {
      if (!window.slideshowRecordPcm) return null;
      if (!window.slideshowTest) window.slideshowTest = {clips: []};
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

  slideshow_js_wait_package__deps: ['$SS'],
  slideshow_js_wait_package: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var deliver = function(bytes, name) {
        SS.packageBytes = bytes;
        SS.packageName = name;
        wakeUp(bytes.length);
      };
      var take = function() {
        if (SS.embeddedTaken) {
          wakeUp(-1);
          return;
        }
        var embedded = SS.embeddedPackage();
        if (embedded) {
          SS.embeddedTaken = true;
          deliver(embedded, 'the show in this page');
          return;
        }
        SS.showPicker(deliver);
      };
      // The package follows the player in the page: the player starts while the browser
      // still reads it.
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', take);
      } else {
        take();
      }
    });
  },

  slideshow_js_take_package__deps: ['$SS'],
  slideshow_js_take_package: function(destination) {
    if (destination) HEAPU8.set(SS.packageBytes, destination);
    SS.packageBytes = null;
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

  slideshow_js_package_refused__deps: ['$SS'],
  slideshow_js_package_refused: function() {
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
      {text: 'OK', action: function() { SS.push({kind: 7, a: 1}); }}
    ]);
  },

  slideshow_js_create_window__deps: ['$SS'],
  slideshow_js_create_window: function(title, titleLength) {
    var page = SS.element('div', 'ss-page', document.body);
    SS.frame = SS.element('div', 'ss-frame', page);
    SS.windowElement = SS.element('div', 'ss-window', SS.frame);
    SS.windowElement.id = 'ss-window';
    SS.windowElement.style.visibility = 'hidden';
    document.title = SS.text(title, titleLength);
    var full = SS.element('button', 'ss-fullscreen', page);
    full.id = 'ss-fullscreen';
    full.textContent = 'Full screen';
    full.title = 'Full screen';
    full.addEventListener('mousedown', function(event) { event.preventDefault(); });
    full.addEventListener('click', function() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen();
      }
    });
    if (!SS.activated) {
      SS.overlay = SS.element('div', 'ss-overlay', document.body);
      SS.overlay.id = 'ss-overlay';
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
  },

  slideshow_js_set_client_size__deps: ['$SS'],
  slideshow_js_set_client_size: function(width, height) {
    SS.clientWidth = width;
    SS.clientHeight = height;
    SS.windowElement.style.width = width + 'px';
    SS.windowElement.style.height = height + 'px';
    SS.fit();
  },

  slideshow_js_screen_width: function() { return window.innerWidth; },
  slideshow_js_screen_height: function() { return window.innerHeight; },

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
    var bitmap = (style & 128) !== 0;
    if (kind === 0) {
      element = SS.element('button', 'ss-control ss-button', SS.windowElement);
      element.tabIndex = -1;
      // The page keeps the keyboard: a clicked button takes no focus.
      element.addEventListener('mousedown', function(event) { event.preventDefault(); });
      element.addEventListener('click', function() { SS.push({kind: 1, a: id}); });
    } else {
      element = SS.element('div', 'ss-control' + (bitmap ? '' : ' ss-text'), SS.windowElement);
      if (style & 32768) element.classList.add('ss-ellipsis');
      if (style & 1024) element.style.textAlign = 'right';
      if (style & 512) element.style.textAlign = 'center';
      element.style.lineHeight = height + 'px';
    }
    element.id = 'ss-control-' + id;
    if (bitmap) {
      control.canvas = SS.makeImageHolder(element);
    } else {
      element.textContent = SS.text(text, textLength);
    }
    element.style.display = (style & 1) ? '' : 'none';
    SS.place(element, x, y, width, height);
    control.element = element;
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
    SS.place(control.element, x, y, width, height);
    if (!control.canvas) control.element.style.lineHeight = height + 'px';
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
      if (SS.timerQueued[id]) return;
      SS.timerQueued[id] = true;
      SS.push({kind: 2, a: id});
    }, period);
  },

  slideshow_js_kill_timer__deps: ['$SS'],
  slideshow_js_kill_timer: function(id) {
    if (SS.timers[id]) clearInterval(SS.timers[id]);
    delete SS.timers[id];
    SS.timerQueued[id] = false;
    SS.events = SS.events.filter(function(event) { return event.kind !== 2 || event.a !== id; });
  },

  slideshow_js_open_dialog__deps: ['$SS'],
  slideshow_js_open_dialog: function(caption, captionLength, width, height) {
    var dialog = SS.element('dialog', 'ss-dialog');
    dialog.id = 'ss-dialog';
    var title = SS.element('div', 'ss-caption', dialog);
    SS.element('span', '', title).textContent = SS.text(caption, captionLength);
    var close = SS.element('button', '', title);
    close.textContent = '\u2715';
    close.title = 'Close';
    close.tabIndex = -1;
    close.addEventListener('click', function() { SS.push({kind: 4, a: 2}); });
    var body = SS.element('div', 'ss-body', dialog);
    body.style.width = Math.round(width * SS.unitX) + 'px';
    body.style.height = Math.round(height * SS.unitY) + 'px';
    // Escape and the close box are Cancel; Enter outside a button is the default button.
    dialog.addEventListener('cancel', function(event) {
      event.preventDefault();
      SS.push({kind: 4, a: 2});
    });
    dialog.addEventListener('keydown', function(event) {
      if (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        SS.push({kind: 4, a: SS.defaultButton || 1});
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
    case 0:  // push button
      element = SS.element('button', 'ss-item', body);
      element.textContent = label;
      element.addEventListener('click', function() { SS.push({kind: 4, a: id}); });
      if (style & 64) SS.defaultButton = id;
      break;
    case 1:  // check box
    case 2:  // radio button
      element = SS.element('label', 'ss-item', body);
      input = SS.element('input', '', element);
      input.type = kind === 1 ? 'checkbox' : 'radio';
      element.appendChild(document.createTextNode(label));
      input.addEventListener('click', function(event) {
        if (kind === 2) {
          if (style & 16384) {
            for (var other in SS.items) {
              var peer = SS.items[other];
              if (peer.kind === 2 && peer.group === group && peer.input !== input) {
                peer.input.checked = false;
              }
            }
          } else {
            event.preventDefault();
          }
        }
        SS.push({kind: 4, a: id});
      });
      break;
    case 3:  // group box
      element = SS.element('fieldset', 'ss-item', body);
      if (label) SS.element('legend', '', element).textContent = label;
      break;
    case 4:  // edit
      element = SS.element('input', 'ss-item', body);
      element.type = 'text';
      element.value = label;
      input = element;
      break;
    case 6:  // trackbar
      element = SS.element('input', 'ss-item', body);
      element.type = 'range';
      if (style & 2048) element.classList.add('ss-vertical');
      element.addEventListener('change', function() { SS.push({kind: 5, a: id}); });
      input = element;
      break;
    default:  // static text or picture
      element = SS.element('div', 'ss-item', body);
      if (style & 128) {
        item.canvas = SS.makeImageHolder(element);
        item.image = image;
        SS.drawImage(item);
      } else {
        element.textContent = label;
      }
      if (style & 256) element.classList.add('ss-sunken');
      if (style & 1024) element.style.textAlign = 'right';
      if (style & 512) element.style.textAlign = 'center';
    }
    SS.place(element, Math.round(x * SS.unitX), Math.round(y * SS.unitY),
             Math.round(width * SS.unitX), Math.round(height * SS.unitY));
    if (style & 8) (input || element).disabled = true;
    if (id !== -1) {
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
    // A click or key of the dialog may still be queued: it is for no one now.
    SS.events = SS.events.filter(function(event) { return event.kind !== 4 && event.kind !== 5; });
  },

  slideshow_js_set_item_text__deps: ['$SS'],
  slideshow_js_set_item_text: function(id, text, textLength) {
    var item = SS.items[id];
    if (!item) return;
    var value = SS.text(text, textLength);
    if (item.kind === 4) {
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
    var value = !item ? '' : item.kind === 4 ? item.element.value : item.element.textContent;
    return stringToUTF8(value, destination, capacity);
  },

  slideshow_js_set_checked__deps: ['$SS'],
  slideshow_js_set_checked: function(id, checked) {
    var item = SS.items[id];
    if (item && item.input && (item.kind === 1 || item.kind === 2)) item.input.checked = !!checked;
  },

  slideshow_js_is_checked__deps: ['$SS'],
  slideshow_js_is_checked: function(id) {
    var item = SS.items[id];
    return item && item.input && (item.kind === 1 || item.kind === 2) && item.input.checked ? 1 : 0;
  },

  slideshow_js_set_trackbar__deps: ['$SS'],
  slideshow_js_set_trackbar: function(id, minimum, maximum, position) {
    var item = SS.items[id];
    if (!item || item.kind !== 6) return;
    item.element.min = minimum;
    item.element.max = maximum;
    item.element.value = position;
  },

  slideshow_js_trackbar_position__deps: ['$SS'],
  slideshow_js_trackbar_position: function(id) {
    var item = SS.items[id];
    return item && item.kind === 6 ? parseInt(item.element.value, 10) || 0 : 0;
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
      {text: 'Yes', action: function() { SS.push({kind: 7, a: 1}); }},
      {text: 'No', action: function() { SS.push({kind: 7, a: 0}); }}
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
    var queued = SS.events.filter(function(event) { return event.kind === 3 && event.a === id; });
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
  }
};

mergeInto(LibraryManager.library, SlideShowPage);
