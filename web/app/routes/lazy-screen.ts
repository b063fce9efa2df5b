// A screen loaded on first use (or preloaded on intent). When its module cannot be fetched the
// page reloads once for that error message (a flag per message in session storage); a second
// failure with the same message goes to the route's error display.
import { lazyRouteComponent } from "@tanstack/react-router";

export const lazyScreen = lazyRouteComponent;
