// Reports ready as soon as the page runs, like the front end after its first render.
import { invoke } from "./ipc.js";

invoke("app_ready");
