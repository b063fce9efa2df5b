// The output devices as the engine last saw them: loaded once, replaced by every
// `audio:devices-changed` while someone shows them.
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect } from "react";

import { outputDevicesApi } from "../ipc/output-devices-api";
import { queryKeys } from "../ipc/query-keys";
import type { AudioDeviceDto } from "../ipc/generated/wire-types";

export const outputDevicesOptions = () =>
  queryOptions({
    queryKey: queryKeys.outputDevices(),
    queryFn: outputDevicesApi.list,
    staleTime: Number.POSITIVE_INFINITY,
    gcTime: Number.POSITIVE_INFINITY,
    meta: { suppressErrorToast: true },
  });

export interface OutputDevices {
  devices: AudioDeviceDto[];
  isPending: boolean;
  isError: boolean;
  reload: () => void;
}

const noDevices: AudioDeviceDto[] = [];

export function useOutputDevices(): OutputDevices {
  const client = useQueryClient();
  useEffect(() => outputDevicesApi.onChanged((devices) => client.setQueryData(queryKeys.outputDevices(), devices)), [client]);
  const query = useQuery(outputDevicesOptions());
  const { refetch } = query;
  const reload = useCallback(() => void refetch(), [refetch]);
  return { devices: query.data ?? noDevices, isPending: query.isPending, isError: query.isError && query.data === undefined, reload };
}
