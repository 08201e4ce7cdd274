// Makes the site work without a network after one visit: the service worker keeps every file
// of this build. Browsers run service workers only over HTTPS and on localhost.
'use strict';

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn(`The page will not work offline: ${error}`);
    });
  });
}
