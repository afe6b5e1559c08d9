'use strict';
// Publish: sends the edited painting to the gallery that serves this page
// (tilbex gallery serve puts the web museum under /museum/ and takes
// paintings at /contribute), as the same form the screen saver's Expose
// posts. On a site without a gallery the button stays hidden.
(function () {
  const button = document.getElementById('publish-button');
  if (!button) return;
  const gallery = new URL('../', location.href);

  fetch(new URL('paintings.json', gallery), { method: 'HEAD' })
    .then((r) => { if (r.ok) button.hidden = false; })
    .catch(() => {});

  // As the module's form writes a value: letters and digits as they are,
  // every other byte (of the UTF-8 text) as % and two lower-case digits.
  function encode(text) {
    let out = '';
    for (const b of new TextEncoder().encode(text)) {
      const c = String.fromCharCode(b);
      out += /[A-Za-z0-9]/.test(c) ? c : '%' + b.toString(16).padStart(2, '0');
    }
    return out;
  }

  function now() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return two(d.getDate()) + '-' + two(d.getMonth() + 1) + '-' + d.getFullYear() + ' ' +
      two(d.getHours()) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds());
  }

  // The gallery's answer, as text and one link: nothing of it becomes markup here.
  function showAnswer(html) {
    let answer = document.getElementById('publish-answer');
    if (!answer) {
      answer = document.createElement('p');
      answer.id = 'publish-answer';
      answer.setAttribute('role', 'status');
      button.parentNode.insertAdjacentElement('afterend', answer);
    }
    const page = new DOMParser().parseFromString(html, 'text/html');
    answer.textContent = [...page.querySelectorAll('h1, p')].map((e) => e.textContent).join(' ');
    const link = page.querySelector('a[href]');
    if (link && /^https?:/.test(link.getAttribute('href'))) {
      const a = document.createElement('a');
      a.href = link.getAttribute('href');
      a.target = '_blank';
      a.textContent = ' Open it';
      answer.appendChild(a);
    }
  }

  button.addEventListener('click', async () => {
    const editor = window.tilbex && window.tilbex.editor;
    if (!editor || !editor.canShare()) return;
    if (!confirm('Your wonderful work is about to be sent to the Internet community. Want me to continue?')) return;
    const body = 'cid=web&version=' + encode('1.0.0.0') + '&postdate=' + encode(now()) +
      '&script=' + encode(editor.cm.getValue()) + '&';
    if (body.length > 30000) {
      alert("Congratulations! You did a great job! But it's too large to be sent to the server, sorry.");
      return;
    }
    button.disabled = true;
    try {
      const response = await fetch(new URL('contribute', gallery), {
        method: 'POST', body, headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      });
      showAnswer(await response.text());
    } catch (e) {
      showAnswer('<p>The gallery could not be reached. Try again in a little while.</p>');
    } finally {
      button.disabled = false;
    }
  });
})();
