// The reader page: the comic's pages, its author, counters, tags, series buttons and comment
// preview. Configured only by TesselConfig, which the app writes before this script runs; it talks
// to the app through window.webkit.messageHandlers and the five functions the app calls:
// Jstart, JupdateGroupInfo, JupdateComments, JonLike and JonFollow.
(function () {
  'use strict';

  var config = typeof TesselConfig === 'object' && TesselConfig ? TesselConfig : null;
  var broken = !config || (typeof failed !== 'undefined' && failed === true);

  // ---- configuration ----

  // A value the app had none for keeps its placeholder ("$AVATAR$", "$GOBACK").
  function given(value) {
    if (typeof value === 'string') return !/^\$[A-Z]+\$?$/.test(value);
    return value !== null && value !== undefined;
  }
  function setting(name, fallback) {
    return config && given(config[name]) ? config[name] : fallback;
  }
  // A web address to join paths to: http or https only, ending with "/".
  function baseURL(value) {
    if (typeof value !== 'string' || !/^https?:\/\/[^\/]/i.test(value)) return '';
    return /\/$/.test(value) ? value : value + '/';
  }

  var published = setting('mode', 'published') === 'published';
  var sources = {
    localURL: baseURL(setting('localURL', '')),
    publicFilesBase: baseURL(setting('publicFilesBase', '')),
    bgPath: baseURL(setting('bgPath', ''))
  };
  var userFilesBase = baseURL(setting('userFilesBase', ''));

  var TEXTS = {
    en: {
      follow: 'Follow', following: 'Following', previous: 'Previous', next: 'Next', all: 'All episodes',
      comments: 'Comments', moreComments: 'All comments', noComments: 'No comments yet.',
      savePicture: 'Save as picture', loading: 'Loading…', cannotShow: 'This comic cannot be shown.',
      likes: 'Likes', views: 'Views', reply: 'Reply', openLink: 'Open', by: 'by'
    },
    zh: {
      follow: '关注', following: '已关注', previous: '上一话', next: '下一话', all: '全部',
      comments: '评论', moreComments: '查看全部评论', noComments: '还没有评论。',
      savePicture: '保存为图片', loading: '加载中…', cannotShow: '这部漫画暂时无法显示。',
      likes: '赞', views: '阅读', reply: '回复', openLink: '打开', by: ''
    }
  };
  var language = /^zh/i.test(setting('locale', '')) ? 'zh' : 'en';
  function t(key) { return TEXTS[language][key] || TEXTS.en[key]; }

  // ---- the bridge ----

  function post(name, data) {
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers || !handlers[name]) return;
    handlers[name].postMessage(data === undefined ? {} : { data: data });
  }

  // ---- building the page ----

  function el(tag, className, textContent) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (textContent !== undefined) node.textContent = textContent;
    return node;
  }

  var ui = {};
  var state = {
    started: false,
    scenes: [],
    stages: [],
    pictures: null, // resolves once every picture of every page has loaded or failed
    likes: Number(setting('likes', 0)) || 0,
    canLike: setting('canLike', true) !== false,
    following: setting('follow', '1') === '0',
    hasPrevious: setting('goBack', '') === '1',
    hasNext: setting('goNext', '') === '1',
    completed: false
  };

  function imageURL(path) {
    if (typeof path !== 'string' || path === '') return '';
    if (/^https?:\/\//i.test(path)) return path;
    var relative = path.replace(/^\/+/, '');
    if (!userFilesBase || !TesselDraw.isSafePath(relative)) return '';
    return userFilesBase + TesselDraw.encodePath(relative);
  }

  function buildAuthor() {
    var row = el('header', 'author');
    var avatarURL = imageURL(setting('avatar', ''));
    var avatar = el('div', 'avatar');
    if (avatarURL) {
      var img = el('img');
      img.alt = '';
      img.onerror = function () { img.remove(); };
      img.src = avatarURL;
      avatar.appendChild(img);
    }
    row.appendChild(avatar);
    var name = el('div', 'name');
    name.appendChild(el('span', 'nickname', setting('author', '')));
    var gender = setting('gender', '');
    if (gender === 'male' || gender === 'female')
      name.appendChild(el('span', 'gender ' + gender, gender === 'male' ? '♂' : '♀'));
    row.appendChild(name);
    if (published && setting('isSelf', false) !== true) {
      ui.follow = el('button', 'follow');
      ui.follow.type = 'button';
      ui.follow.addEventListener('click', function () {
        // Shown at once; the app corrects it when the server or the sign-in says otherwise.
        if (state.following) {
          post('JIunfollow');
          showFollowing(false);
        } else {
          post('JIfollow');
          showFollowing(true);
        }
      });
      row.appendChild(ui.follow);
      showFollowing(state.following);
    }
    return row;
  }

  function showFollowing(following) {
    state.following = following;
    if (!ui.follow) return;
    ui.follow.textContent = following ? t('following') : t('follow');
    ui.follow.classList.toggle('on', following);
  }

  function buildInfo() {
    var info = el('section', 'info');
    var counters = el('div', 'counters');
    ui.likes = el('span', 'likes');
    ui.views = el('span', 'views', t('views') + ' ' + (Number(setting('views', 0)) || 0));
    ui.commentCount = el('span', 'comment-count');
    counters.appendChild(ui.likes);
    counters.appendChild(ui.views);
    if (published) counters.appendChild(ui.commentCount);
    info.appendChild(counters);
    showLikes();
    showCommentCount(Number(setting('comments', 0)) || 0);
    var tags = String(setting('tags', '')).split(',').filter(function (tag) { return tag !== ''; });
    if (tags.length) {
      var list = el('div', 'tags');
      tags.forEach(function (tag) { list.appendChild(el('span', 'tag', tag)); });
      info.appendChild(list);
    }
    return info;
  }

  function showLikes() {
    ui.likes.textContent = (state.canLike ? '♡ ' : '♥ ') + t('likes') + ' ' + state.likes;
    ui.likes.classList.toggle('liked', !state.canLike);
  }

  function showCommentCount(count) {
    ui.commentCount.textContent = t('comments') + ' ' + count;
  }

  function seriesButton(className, label, message, availableKey) {
    var button = el('button', 'series-' + className, label);
    button.type = 'button';
    // Always sent: the app answers a step past either end with its own notice.
    button.addEventListener('click', function () { post(message); });
    if (availableKey) button.dataset.flag = availableKey;
    return button;
  }

  function buildSeries() {
    var nav = el('nav', 'series');
    var name = setting('groupName', '');
    if (name) nav.appendChild(el('div', 'series-name', name));
    var buttons = el('div', 'series-buttons');
    ui.previous = seriesButton('previous', t('previous'), 'JIgoBack', 'hasPrevious');
    ui.more = seriesButton('more', t('all'), 'JIgoMore');
    ui.next = seriesButton('next', t('next'), 'JIgoNext', 'hasNext');
    buttons.appendChild(ui.previous);
    buttons.appendChild(ui.more);
    buttons.appendChild(ui.next);
    nav.appendChild(buttons);
    showSeriesState();
    return nav;
  }

  function showSeriesState() {
    if (!ui.previous) return;
    ui.previous.classList.toggle('available', state.hasPrevious);
    ui.next.classList.toggle('available', state.hasNext);
  }

  function buildComments() {
    var section = el('section', 'comments');
    section.appendChild(el('h2', null, t('comments')));
    ui.commentList = el('ul', 'comment-list');
    section.appendChild(ui.commentList);
    ui.moreComments = el('button', 'more-comments', t('moreComments'));
    ui.moreComments.type = 'button';
    ui.moreComments.addEventListener('click', function () { post('JIgetComments'); });
    section.appendChild(ui.moreComments);
    return section;
  }

  function build() {
    var app = document.getElementById('app');
    app.textContent = '';
    if (location.hash !== '#/home' && location.hash !== '' && location.hash !== '#/') {
      app.appendChild(el('p', 'status', t('cannotShow')));
      return false;
    }
    if (broken) {
      app.appendChild(el('p', 'status', t('cannotShow')));
      return false;
    }
    app.appendChild(buildAuthor());
    ui.pages = el('main', 'pages');
    app.appendChild(ui.pages);
    ui.status = el('p', 'status', t('loading'));
    app.appendChild(ui.status);
    app.appendChild(buildInfo());
    if (published && setting('hasChapters', false) === true) app.appendChild(buildSeries());
    if (published) app.appendChild(buildComments());
    var footer = el('footer', 'actions');
    ui.save = el('button', 'save-picture', t('savePicture'));
    ui.save.type = 'button';
    ui.save.addEventListener('click', function () { exportPicture(); });
    footer.appendChild(ui.save);
    app.appendChild(footer);
    return true;
  }

  // ---- pages ----

  function viewWidth() {
    return document.documentElement.clientWidth || window.innerWidth || TesselDraw.PAGE_WIDTH;
  }

  function layoutPages() {
    var s = viewWidth() / TesselDraw.PAGE_WIDTH;
    state.stages.forEach(function (entry) {
      entry.page.style.height = Math.round(entry.scene.height * s) + 'px';
      entry.stage.style.transform = 'scale(' + s + ')';
    });
  }

  function textPage(scene) {
    var page = el('div', 'page text-page');
    page.appendChild(el('p', null, scene.text));
    return page;
  }

  function linkPage(scene) {
    var page = el('div', 'page link-page');
    page.appendChild(el('p', 'link-label', scene.label || scene.url));
    var open = el('button', 'open-link', t('openLink'));
    open.type = 'button';
    // The app asks the user before anything leaves it.
    open.addEventListener('click', function () { post('JIopenURL', scene.url); });
    page.appendChild(open);
    return page;
  }

  function drawPages(document_) {
    var blocks = document_ && Array.isArray(document_.blocks) ? document_.blocks : [];
    var waits = [];
    var firstPainted = null;
    blocks.forEach(function (block) {
      var scene = TesselDraw.pageScene(block, sources);
      if (!scene) return;
      if (scene.kind === 'text') { ui.pages.appendChild(textPage(scene)); return; }
      if (scene.kind === 'link') { ui.pages.appendChild(linkPage(scene)); return; }
      var page = el('div', 'page strip');
      page.dataset.index = String(state.scenes.length);
      var stage = el('div', 'stage');
      stage.style.width = scene.width + 'px';
      stage.style.height = scene.height + 'px';
      page.appendChild(stage);
      ui.pages.appendChild(page);
      state.scenes.push(scene);
      state.stages.push({ page: page, stage: stage, scene: scene });
      var settled = new Promise(function (resolve) { TesselDraw.renderDom(scene, stage, resolve); });
      waits.push(settled);
      if (!firstPainted) firstPainted = settled;
    });
    layoutPages();
    state.pictures = Promise.all(waits);
    return firstPainted || Promise.resolve();
  }

  // Steps of an open as performance marks ("tessel-…"), for whoever measures the page.
  function mark(name) {
    if (window.performance && performance.mark) performance.mark('tessel-' + name);
  }

  // Told once, when the first page has its pictures and has been on screen for a frame.
  function reportComplete() {
    if (state.completed) return;
    state.completed = true;
    mark('complete');
    document.documentElement.dataset.complete = 'true';
    post('JIcomplete');
  }
  function afterPaint(then) {
    var done = false;
    var once = function (how) { if (!done) { done = true; mark(how); then(); } };
    window.requestAnimationFrame(function () { window.requestAnimationFrame(function () { once('frame'); }); });
    window.setTimeout(function () { once('frame-timeout'); }, 200); // a page out of sight gets no frames
  }

  function showStatus(message) {
    if (!ui.status) return;
    ui.status.textContent = message;
    ui.status.hidden = message === '';
  }

  // The document is asked for as soon as the page knows its address, and its pictures after it, so
  // that they are on their way while the app waits to start the page; Jstart draws.
  var prefetched = null;
  function prefetch() {
    if (prefetched || broken) return prefetched;
    var address = setting('dataPath', '');
    if (!/^https?:\/\//i.test(address)) return null;
    prefetched = fetch(address, { mode: 'cors', cache: 'no-store', credentials: 'omit' })
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.json();
      });
    // Pictures asked for before the page has loaded would hold its load back.
    prefetched.then(function (document_) {
      if (document.readyState === 'complete') warmPictures(document_);
      else window.addEventListener('load', function () { warmPictures(document_); }, { once: true });
    }, function () {});
    return prefetched;
  }
  function warmPictures(document_) {
    if (state.started) return;
    var blocks = document_ && Array.isArray(document_.blocks) ? document_.blocks : [];
    var waits = [];
    blocks.forEach(function (block) {
      var scene = TesselDraw.pageScene(block, sources);
      if (!scene || !scene.items) return;
      scene.items.forEach(function (item) {
        if (item.kind !== 'image') return;
        waits.push(new Promise(function (resolve) { TesselDraw.warmPicture(item.urls, resolve); }));
      });
    });
    Promise.all(waits).then(function () { mark('pictures'); });
  }

  function start() {
    if (state.started || broken || !ui.pages) return;
    state.started = true;
    mark('start');
    var fetched = prefetch();
    if (!fetched) {
      showStatus(t('cannotShow'));
      afterPaint(reportComplete);
      return;
    }
    fetched
      .then(function (document_) {
        mark('document');
        showStatus('');
        var first = drawPages(document_);
        if (published) post('JIgetComments');
        return first.then(function () {
          mark('first-page');
          afterPaint(reportComplete);
        });
      })
      .catch(function () {
        showStatus(t('cannotShow'));
        afterPaint(reportComplete);
      });
  }

  // ---- comments ----

  function showComments(count, list) {
    if (!ui.commentList) return;
    showCommentCount(count);
    ui.commentList.textContent = '';
    (Array.isArray(list) ? list : []).forEach(function (comment) {
      if (!comment || typeof comment !== 'object') return;
      var row = el('li', 'comment');
      var avatar = el('div', 'avatar');
      var url = imageURL(comment.avatar);
      if (url) {
        var img = el('img');
        img.alt = '';
        img.onerror = function () { img.remove(); };
        img.src = url;
        avatar.appendChild(img);
      }
      avatar.addEventListener('click', function (event) {
        event.stopPropagation();
        post('JIshowAuthor', comment.user_id);
      });
      row.appendChild(avatar);
      var body = el('div', 'comment-body');
      body.appendChild(el('div', 'comment-name', String(comment.nickname || '')));
      var message = el('div', 'comment-message');
      if (comment.reply_to && comment.reply_to !== '0' && comment.reply_to_user)
        message.appendChild(el('span', 'reply-to', t('reply') + ' @' + comment.reply_to_user + ': '));
      message.appendChild(el('span', 'comment-text', String(comment.message || '')));
      body.appendChild(message);
      row.appendChild(body);
      row.addEventListener('click', function () { post('JIreplyComment', comment.id); });
      ui.commentList.appendChild(row);
    });
    if (!ui.commentList.children.length) ui.commentList.appendChild(el('li', 'no-comments', t('noComments')));
  }

  // ---- the exported picture ----

  var PIECE_LENGTH = 256 * 1024;

  // The pages one under another, 640 pixels wide, as a JPEG sent in pieces.
  function exportPicture() {
    if (!state.pictures || !state.scenes.length) return Promise.resolve(false);
    return state.pictures.then(function () {
      var height = state.scenes.reduce(function (sum, scene) { return sum + scene.height; }, 0);
      var canvas = document.createElement('canvas');
      canvas.width = TesselDraw.PAGE_WIDTH;
      canvas.height = height;
      var ctx = canvas.getContext('2d');
      ctx.fillStyle = '#ffffff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      var top = 0;
      state.scenes.forEach(function (scene) {
        TesselDraw.paintCanvas(ctx, scene, top, 1);
        top += scene.height;
      });
      var picture;
      try {
        picture = canvas.toDataURL('image/jpeg', 0.9);
      } catch (e) {
        return false; // a picture without permission to be read taints the canvas
      }
      for (var at = 0; at < picture.length; at += PIECE_LENGTH)
        post('JIExportPNGPart', picture.substring(at, at + PIECE_LENGTH));
      post('JIExportPNGPartComplete');
      return true;
    });
  }

  // ---- what the app calls ----

  window.Jstart = function () { start(); };

  window.JupdateGroupInfo = function (hasPrevious, hasNext) {
    state.hasPrevious = String(hasPrevious) === 'true';
    state.hasNext = String(hasNext) === 'true';
    showSeriesState();
  };

  window.JupdateComments = function (count, list) {
    showComments(Number(count) || 0, list);
  };

  window.JonLike = function () {
    if (state.canLike) state.likes += 1;
    state.canLike = false;
    showLikes();
  };

  // "true": show the author as not followed.
  window.JonFollow = function (notFollowed) {
    showFollowing(String(notFollowed) !== 'true');
  };

  window.TesselReader = { exportPicture: exportPicture };

  if (build()) prefetch();
  window.addEventListener('resize', layoutPages);
  if (window.ResizeObserver) new ResizeObserver(layoutPages).observe(document.documentElement);
  window.addEventListener('hashchange', function () {
    if (!state.started) build();
  });
})();
