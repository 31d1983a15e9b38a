// Draws the pages of a comic document. A page becomes a list of drawing items in page units (640
// wide, 400 or 800 high, y downwards), each with its transform; the same list is shown as elements
// of the page (pictures, text, colour) and painted onto a canvas for the exported picture.
(function () {
  'use strict';

  var PAGE_WIDTH = 640;
  // Layers of a page, bottom to top: background, elements, foreground, bubbles, particles.
  var LAYER = { background: 0, elements: 200, foreground: 490, bubbles: 500, particles: 600 };
  // The screen width of the phone an older document's sizes were written on, in points.
  var WRITER_POINTS = 375;

  // ---- values as documents hold them ----

  function num(value, fallback) {
    if (typeof value === 'number' && isFinite(value)) return value;
    if (typeof value === 'boolean') return value ? 1 : 0;
    if (typeof value === 'string' && /^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/.test(value)) {
      var n = parseFloat(value);
      if (isFinite(n)) return n;
    }
    return fallback === undefined ? 0 : fallback;
  }

  function bool(value) {
    if (typeof value === 'boolean') return value;
    if (typeof value === 'string') return /^(true|yes|1)$/i.test(value.trim());
    return num(value, 0) !== 0;
  }

  function text(value) {
    return typeof value === 'string' ? value : '';
  }

  function obj(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : {};
  }

  // Escapes nested deeper than this are refused rather than judged.
  var MAX_DECODINGS = 3;

  // One safe component. Its escapes are judged decoded too ("%2e%2e" is ".." to the address parser,
  // "%2f" a slash, and a host may decode once more); a "%" that begins no escape is refused.
  function isSafeName(name) {
    try {
      encodeURIComponent(name); // a lone surrogate cannot be written in an address
    } catch (error) {
      return false;
    }
    var reading = name;
    for (var i = 0; i <= MAX_DECODINGS; i++) {
      if (reading === '' || reading.length > 255 || reading.charAt(0) === '.') return false;
      if (/[\/\\:\u0000-\u001f\u007f]/.test(reading)) return false;
      if (reading.indexOf('%') < 0) return true;
      if (/%(?![0-9a-fA-F]{2})/.test(reading)) return false;
      reading = reading.replace(/%([0-9a-fA-F]{2})/g, function (escape, hex) {
        return String.fromCharCode(parseInt(hex, 16));
      });
    }
    return false;
  }

  // A relative path of safe components, as every picture path of a document must be.
  function isSafePath(path) {
    if (typeof path !== 'string' || path.length === 0 || path.length > 1024) return false;
    return path.split('/').every(isSafeName);
  }

  // Each segment encoded: the address names the file of that name, whatever characters it holds.
  function encodePath(path) {
    return path.split('/').map(encodeURIComponent).join('/');
  }

  function hexColour(value, fallback) {
    var t = text(value).replace(/^#/, '');
    return /^[0-9a-fA-F]{6}$/.test(t) ? '#' + t.toLowerCase() : fallback;
  }

  function unit(value) {
    var v = num(value, 0);
    return Math.max(0, Math.min(1, v));
  }

  // ---- transforms: [a, b, c, d, e, f] maps (x, y) to (a x + c y + e, b x + d y + f) ----

  function multiply(m, n) {
    return [m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
            m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
            m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]];
  }
  function translate(x, y) { return [1, 0, 0, 1, x, y]; }
  function scale(x, y) { return [x, 0, 0, y, 0, 0]; }
  // Stored degrees: a turn the editor stores as d shows as d degrees clockwise on the page.
  function rotate(degrees) {
    var r = degrees * Math.PI / 180;
    return [Math.cos(r), Math.sin(r), -Math.sin(r), Math.cos(r), 0, 0];
  }
  function chain() {
    var m = [1, 0, 0, 1, 0, 0];
    for (var i = 0; i < arguments.length; i++) m = multiply(m, arguments[i]);
    return m;
  }

  // An element's own placement about its centre: rotation, then scale with the mirror.
  function placement(properties, cx, cy) {
    var p = obj(properties);
    var s = num(p.scale, 1);
    var flip = num(p.flipped, 1) < 0 ? -1 : 1;
    return chain(translate(cx, cy), rotate(num(p.rotation, 0)), scale(flip * s, s));
  }

  // ---- pictures ----

  // Where a material picture is fetched from: the app's material library first, then the cloud's
  // public files. Empty when the path is not a safe relative path.
  function materialSources(fullpath, sources) {
    if (!isSafePath(fullpath)) return [];
    var list = [];
    if (sources.localURL) list.push(sources.localURL + 'app/resources/' + encodePath(fullpath));
    if (sources.publicFilesBase) list.push(sources.publicFilesBase + encodePath(fullpath));
    return list;
  }

  // A photo background goes by its own name only: from the device (the editor's preview) or from the
  // users' files in the cloud, never from the address the document stores.
  function photoSources(fullpath, sources) {
    var name = text(fullpath).split('/').pop();
    if (!/^bg_[0-9a-f]{32}\.jpg$/.test(name)) return [];
    var list = [];
    if (sources.localURL) list.push(sources.localURL + 'app/comics/bgs/' + name);
    if (sources.bgPath) list.push(sources.bgPath + name);
    return list;
  }

  // The grid of a sprite sheet the element plays: "animation[<columns>,<rows>]" in the first field of
  // its data, when it counts as animated. Readers show its first cell.
  function sheetOf(object) {
    var animation = obj(object.animation);
    var animated = (num(animation.frames, 0) > 1 && num(animation.fps, 0) > 0) || num(animation.is_animated, 0) === 1;
    var match = /animation\[\s*(\d+)\s*,\s*(\d+)\s*\]/.exec(text(object.data).split('|')[0]);
    if (!animated || !match) return null;
    var columns = parseInt(match[1], 10), rows = parseInt(match[2], 10);
    if (columns < 1 || rows < 1 || columns > 1000 || rows > 1000) return null;
    return { columns: columns, rows: rows };
  }

  function imageItem(urls, w, h, matrix, layer, sheet) {
    return { kind: 'image', urls: urls, w: w, h: h, m: matrix, layer: layer, sheet: sheet || null };
  }

  // ---- elements ----

  function entityItems(object, matrix, layer) {
    var urls = materialSources(text(object.fullpath), pageSources);
    var p = obj(object.properties);
    var w = Math.floor(num(p.width, 0)), h = Math.floor(num(p.height, 0));
    if (!urls.length || w <= 0 || h <= 0) return [];
    return [imageItem(urls, w, h, chain(matrix, translate(-w / 2, -h / 2)), layer, sheetOf(object))];
  }

  function entity(object, layer) {
    var p = obj(object.properties), o = obj(object.origin);
    var w = Math.floor(num(p.width, 0)), h = Math.floor(num(p.height, 0));
    return entityItems(object, placement(p, num(o.x, 0) + w / 2, num(o.y, 0) + h / 2), layer);
  }

  function group(object, layer) {
    var p = obj(object.properties), o = obj(object.origin);
    var w = Math.floor(num(p.width, 0)), h = Math.floor(num(p.height, 0));
    var frame = placement(p, num(o.x, 0) + w / 2, num(o.y, 0) + h / 2);
    var items = [];
    var children = Array.isArray(object.children) ? object.children : [];
    children.forEach(function (child) {
      child = obj(child);
      if (child.type !== 'entity') return;
      var cp = obj(child.properties), co = obj(child.origin);
      var cw = Math.floor(num(cp.width, 0)), ch = Math.floor(num(cp.height, 0));
      var own = placement(cp, cw / 2 + num(co.x, 0), ch / 2 + num(co.y, 0));
      items = items.concat(entityItems(child, multiply(frame, own), layer));
    });
    return items;
  }

  function character(object, layer) {
    var p = obj(object.properties), o = obj(object.origin);
    // "x" and "y" are the centre less 256 units: the parts stand in a 512 × 512 box around it.
    var box = chain(placement(p, num(o.x, 0) + 256, num(o.y, 0) + 256), translate(-256, -256));
    var parts = [];
    Object.keys(object).forEach(function (key) {
      var part = object[key];
      if (key === 'original' || !part || typeof part !== 'object' || part.type !== 'entity') return;
      var pp = obj(part.properties), po = obj(part.origin);
      var pw = Math.floor(num(pp.width, 0)), ph = Math.floor(num(pp.height, 0));
      var urls = materialSources(text(part.fullpath), pageSources);
      if (!urls.length || pw <= 0 || ph <= 0) return;
      var x = num(po.x, num(po.default_x, 0)), y = num(po.y, num(po.default_y, 0));
      var flip = num(pp.flipped, 1) < 0 ? -1 : 1;
      var m = chain(box, translate(x + pw / 2, y + ph / 2), scale(flip, 1), translate(-pw / 2, -ph / 2));
      parts.push({ z: num(po.z, 0), item: imageItem(urls, pw, ph, m, layer, sheetOf(part)) });
    });
    parts.sort(function (a, b) { return a.z - b.z; });
    return parts.map(function (p) { return p.item; });
  }

  function dialog(object, layer) {
    var p = obj(object.properties), o = obj(object.origin);
    var fields = text(object.data).split('|');
    var kind = fields[0] || '';
    var style = fields[2] || '';
    var adjustable = kind === 'adjustable';
    var freeSize = adjustable && (style === 'transparent' || style === 'semi' || style === 'opaque');
    var w = num(p.width, 0), h = num(p.height, 0);
    if (w <= 0 || h <= 0) return [];
    var b = obj(p.bounds);
    var area;
    if (b.width !== undefined) {
      area = { x: num(b.x, 0), y: num(b.y, 0), w: num(b.width, 0), h: num(b.height, 0) };
    } else {
      var match = /bounds\[([^\]]*)\]/.exec(fields[1] || '');
      var v = match ? match[1].split(',').map(function (n) { return num(n, 0); }) : [];
      area = v.length === 4 ? { x: v[0], y: v[1], w: v[2], h: v[3] } : { x: 0, y: 0, w: w, h: h };
    }
    var x = num(o.x, 0), y = num(o.y, 0);
    var cx, cy;
    if (adjustable && text(object.version) !== '') {
      cx = x; cy = y; // the centre
    } else if (adjustable) {
      // Stored by the older rule, on a screen of WRITER_POINTS points.
      var f = WRITER_POINTS / PAGE_WIDTH;
      cx = x + (w - area.w) / 2;
      cy = y + 8 / f + h / 2;
    } else {
      cx = x + w / 2; cy = y + h / 2;
    }
    var frame = placement({ rotation: p.rotation, scale: p.scale, flipped: 1 }, cx, cy);
    var items = [];
    if (freeSize) {
      if (style !== 'transparent')
        items.push({ kind: 'rect', w: w, h: h, m: chain(frame, translate(-w / 2, -h / 2)), layer: layer,
                     colour: style === 'semi' ? 'rgba(255,255,255,0.6)' : '#ffffff' });
    } else {
      var urls = materialSources(text(object.fullpath), pageSources);
      var flip = num(p.flipped, 1) < 0 ? -1 : 1;
      if (urls.length)
        items.push(imageItem(urls, w, h, chain(frame, scale(flip, 1), translate(-w / 2, -h / 2)), layer,
                             sheetOf(object)));
    }
    var fontSize = p.units === 'page' ? num(p.fontsize, 24) : 24;
    var words = text(object.text);
    if (words !== '' && area.w > 0 && area.h > 0)
      items.push({ kind: 'text', text: words, fontSize: fontSize, colour: hexColour(p.color, '#000000'),
                   w: area.w, h: area.h, m: chain(frame, translate(-w / 2 + area.x, -h / 2 + area.y)),
                   layer: layer });
    return items;
  }

  // ---- pages ----

  var pageSources = {};

  function background(bg, height) {
    var page = { kind: 'rect', w: PAGE_WIDTH, h: height, m: [1, 0, 0, 1, 0, 0], layer: LAYER.background, colour: '#ffffff' };
    if (!bg || typeof bg !== 'object') return [page];
    if (bool(bg.is_camera)) {
      var photos = photoSources(bg.fullpath, pageSources);
      return photos.length ? [page, imageItem(photos, PAGE_WIDTH, height, page.m, LAYER.background)] : [page];
    }
    if (bg.code !== undefined && bg.data !== undefined && bg.db_id !== undefined && bg.res_id !== undefined) {
      var urls = materialSources(text(bg.fullpath), pageSources);
      return urls.length ? [page, imageItem(urls, PAGE_WIDTH, height, page.m, LAYER.background)] : [page];
    }
    if (bg.colormatrix_r !== undefined && num(bg.colormatrix_r, -1) !== -1) {
      page.colour = 'rgb(' + [bg.colormatrix_r, bg.colormatrix_g, bg.colormatrix_b].map(function (c) {
        return Math.round(unit(c) * 255);
      }).join(',') + ')';
    }
    return [page];
  }

  function foreground(effect, height) {
    if (!effect || typeof effect !== 'object') return [];
    if (effect.code === undefined || effect.data === undefined || effect.db_id === undefined || effect.res_id === undefined)
      return [];
    var urls = materialSources(text(effect.fullpath), pageSources);
    return urls.length ? [imageItem(urls, PAGE_WIDTH, height, [1, 0, 0, 1, 0, 0], LAYER.foreground)] : [];
  }

  // The elements as the editor stacks them: plain elements and characters above everything before
  // them, groups at their stored place, bubbles in their own layer above the foreground.
  function elements(list) {
    var content = [], bubbles = [];
    var top = 0;
    (Array.isArray(list) ? list : []).forEach(function (e, order) {
      e = obj(e);
      var z = num(obj(e.origin).z, 0);
      if (e.type === 'dialog') {
        bubbles.push({ z: z, order: order, items: dialog(e, LAYER.bubbles) });
        return;
      }
      var items = e.type === 'entity' ? entity(e, LAYER.elements)
                : e.type === 'group' ? group(e, LAYER.elements)
                : e.type === 'character' ? character(e, LAYER.elements) : null;
      if (!items) return;
      if (e.type !== 'group') z = top + 1;
      top = Math.max(top, z);
      content.push({ z: z, order: order, items: items });
    });
    var byZ = function (a, b) { return a.z - b.z || a.order - b.order; };
    content.sort(byZ);
    bubbles.sort(byZ);
    var out = [];
    content.concat(bubbles).forEach(function (e) { out = out.concat(e.items); });
    return out;
  }

  // One page of the document: { kind: 'strip' | 'text' | 'link', width, height, items, ... }.
  function pageScene(block, sources) {
    pageSources = sources || {};
    block = obj(block);
    var type = text(block.type) || 'strip';
    if (type === 'text')
      return { kind: 'text', text: text(block.text) };
    if (type === 'link')
      return { kind: 'link', label: text(block.label) || text(block.text) || text(block.title),
               url: text(block.url) || text(block.link) };
    if (type !== 'strip') return null;
    var height = num(block.block_height, 400) === 800 ? 800 : 400;
    var items = background(block.bg, height)
      .concat(elements(block.entities))
      .concat(foreground(block.effect, height));
    var effect = obj(block.special_effect);
    if (text(effect.type) !== '')
      items.push({ kind: 'particles', type: text(effect.type), w: PAGE_WIDTH, h: height, layer: LAYER.particles,
                   m: [1, 0, 0, 1, 0, 0] });
    return { kind: 'strip', width: PAGE_WIDTH, height: height, items: items };
  }

  // ---- particles: still, the same every time a page is drawn ----

  function particleStyle(type) {
    switch (type) {
    case 'rain': return { count: 60, colour: 'rgba(120,160,230,0.7)', shape: 'line' };
    case 'snow': return { count: 50, colour: 'rgba(255,255,255,0.9)', shape: 'dot' };
    case 'fire': return { count: 30, colour: 'rgba(255,140,40,0.8)', shape: 'dot' };
    case 'star': return { count: 25, colour: 'rgba(255,230,120,0.9)', shape: 'star' };
    case 'bubble': return { count: 20, colour: 'rgba(160,210,255,0.8)', shape: 'ring' };
    case 'drop':
    case 'ball': return { count: 25, colour: 'rgba(250,120,150,0.8)', shape: 'dot' };
    default: return null;
    }
  }

  function paintParticles(ctx, item) {
    var style = particleStyle(item.type);
    if (!style) return;
    var seed = 7;
    for (var i = 0; i < item.type.length; i++) seed = (seed * 31 + item.type.charCodeAt(i)) >>> 0;
    var random = function () {
      seed = (seed * 1664525 + 1013904223) >>> 0;
      return seed / 4294967296;
    };
    ctx.save();
    ctx.fillStyle = style.colour;
    ctx.strokeStyle = style.colour;
    for (var k = 0; k < style.count; k++) {
      var x = random() * item.w, y = random() * item.h, r = 2 + random() * 5;
      ctx.beginPath();
      if (style.shape === 'line') {
        ctx.lineWidth = 2;
        ctx.moveTo(x, y);
        ctx.lineTo(x - 4, y + 14);
        ctx.stroke();
      } else if (style.shape === 'ring') {
        ctx.lineWidth = 2;
        ctx.arc(x, y, r + 4, 0, Math.PI * 2);
        ctx.stroke();
      } else if (style.shape === 'star') {
        for (var j = 0; j < 10; j++) {
          var a = j * Math.PI / 5 - Math.PI / 2, len = j % 2 ? r : r * 2.4;
          ctx.lineTo(x + Math.cos(a) * len, y + Math.sin(a) * len);
        }
        ctx.closePath();
        ctx.fill();
      } else {
        ctx.arc(x, y, r, 0, Math.PI * 2);
        ctx.fill();
      }
    }
    ctx.restore();
  }

  // ---- text ----

  var FONT_FAMILY = '"Helvetica Neue", Helvetica, Arial, "Noto Sans CJK SC", sans-serif';

  function lines(words) {
    return words.replace(/\r\n?/g, '\n').split('\n');
  }

  // ---- showing a page as elements ----

  function cssMatrix(m) {
    return 'matrix(' + m.map(function (v) { return +v.toFixed(6); }).join(',') + ')';
  }

  // A picture element loading from its first address that answers; `whenSettled` hears of the
  // outcome.
  var settling = new WeakMap(); // element → listeners while it loads
  function startPicture(urls) {
    var img = document.createElement('img');
    img.crossOrigin = 'anonymous';
    img.alt = '';
    img.draggable = false;
    settling.set(img, []);
    var settle = function (loaded) {
      img.dataset.state = loaded ? 'loaded' : 'failed';
      if (!loaded) img.style.visibility = 'hidden';
      var listeners = settling.get(img);
      settling.delete(img);
      listeners.forEach(function (listener) { listener(img, loaded); });
    };
    var at = 0;
    img.onload = function () { settle(true); };
    img.onerror = function () {
      at += 1;
      if (at < urls.length) { img.src = urls[at]; return; }
      settle(false);
    };
    img.src = urls[0];
    return img;
  }
  function whenSettled(img, done) {
    var listeners = settling.get(img);
    if (listeners) listeners.push(done);
    else done(img, img.dataset.state === 'loaded');
  }

  // Pictures asked for before their page is drawn, by their addresses; drawing takes them as they
  // are (loaded or on their way) instead of asking again. done(element, ok) once one settled.
  var warmed = Object.create(null);
  function warmPicture(urls, done) {
    var key = urls.join('\n');
    var img = startPicture(urls);
    (warmed[key] = warmed[key] || []).push(img);
    if (done) whenSettled(img, done);
  }

  // The element of a picture (a warmed one when there is one); done(element, ok) once it settled.
  function loadPicture(urls, done) {
    var waiting = warmed[urls.join('\n')];
    var img = waiting && waiting.length ? waiting.shift() : startPicture(urls);
    whenSettled(img, done);
    return img;
  }

  // Fills `stage` (640 units wide) with the page's items; settled() once every picture has loaded or
  // failed.
  function renderDom(scene, stage, settled) {
    var pending = 1;
    var finish = function () { pending -= 1; if (pending === 0 && settled) settled(); };
    scene.items.forEach(function (item) {
      var node;
      if (item.kind === 'rect') {
        node = document.createElement('div');
        node.style.background = item.colour;
      } else if (item.kind === 'image') {
        pending += 1;
        var img = loadPicture(item.urls, finish);
        item.element = img;
        if (item.sheet) {
          node = document.createElement('div');
          node.style.overflow = 'hidden';
          img.style.width = (item.w * item.sheet.columns) + 'px';
          img.style.height = (item.h * item.sheet.rows) + 'px';
          node.appendChild(img);
        } else {
          node = img;
        }
      } else if (item.kind === 'text') {
        node = document.createElement('div');
        node.className = 'bubble-text';
        node.style.fontSize = item.fontSize + 'px';
        node.style.lineHeight = (item.fontSize * 1.2) + 'px';
        node.style.color = item.colour;
        var inner = document.createElement('span');
        inner.textContent = item.text;
        node.appendChild(inner);
      } else if (item.kind === 'particles') {
        node = document.createElement('canvas');
        node.width = item.w;
        node.height = item.h;
        paintParticles(node.getContext('2d'), item);
      } else {
        return;
      }
      node.classList.add('item');
      node.style.width = item.w + 'px';
      node.style.height = item.h + 'px';
      node.style.transform = cssMatrix(item.m);
      stage.appendChild(node);
    });
    finish();
  }

  // ---- painting a page onto a canvas (the exported picture) ----

  function paintCanvas(ctx, scene, originY, unitPixels) {
    scene.items.forEach(function (item) {
      var m = item.m;
      ctx.setTransform(m[0] * unitPixels, m[1] * unitPixels, m[2] * unitPixels, m[3] * unitPixels,
                       m[4] * unitPixels, (m[5] + originY) * unitPixels);
      if (item.kind === 'rect') {
        ctx.fillStyle = item.colour;
        ctx.fillRect(0, 0, item.w, item.h);
      } else if (item.kind === 'image') {
        var img = item.element;
        if (!img || img.dataset.state !== 'loaded' || !img.naturalWidth) return;
        if (item.sheet) {
          var sw = img.naturalWidth / item.sheet.columns, sh = img.naturalHeight / item.sheet.rows;
          ctx.drawImage(img, 0, 0, sw, sh, 0, 0, item.w, item.h);
        } else {
          ctx.drawImage(img, 0, 0, item.w, item.h);
        }
      } else if (item.kind === 'text') {
        var rows = lines(item.text);
        var lineHeight = item.fontSize * 1.2;
        ctx.fillStyle = item.colour;
        ctx.font = item.fontSize + 'px ' + FONT_FAMILY;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        var top = (item.h - rows.length * lineHeight) / 2 + lineHeight / 2;
        rows.forEach(function (row, i) { ctx.fillText(row, item.w / 2, top + i * lineHeight); });
      } else if (item.kind === 'particles') {
        paintParticles(ctx, item);
      }
    });
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  window.TesselDraw = {
    PAGE_WIDTH: PAGE_WIDTH,
    isSafePath: isSafePath,
    encodePath: encodePath,
    pageScene: pageScene,
    warmPicture: warmPicture,
    renderDom: renderDom,
    paintCanvas: paintCanvas
  };
})();
