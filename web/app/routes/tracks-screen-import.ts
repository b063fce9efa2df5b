// The Tracks screen's module, fetched apart from the page's first script: by its route, and as the
// page starts when the page opens on the Tracks screen (the browser fetches a module once).
export const importTracksScreen = () => import("../../library/tracks-screen");
